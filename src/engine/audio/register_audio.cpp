/*
 * Makes the audio clip asset and the audio source and listener components known to the given type
 * registry.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"

namespace velox {

void registerAudioTypes(TypeRegistry& types) {
    types.addAsset<AudioClip>();
    types.addComponent<AudioSource>();
    types.addComponent<AudioListener>();
}

} // namespace velox
