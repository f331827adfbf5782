#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

#include <memory>
#include <vector>

namespace velox {
class AudioClip;
class AudioSource;
} // namespace velox

/// Menu sounds and music on one object: clicks played by index from interface events,
/// and the music on the object's own audio source faded in and out.
class ManageAudio : public velox::Behaviour {
    VELOX_COMPONENT(ManageAudio)
public:
    /// The audio source on this object, taken on the first frame.
    velox::AudioSource* _audio = nullptr;
    /// The source's volume on the first frame: where a fade-in ends.
    float AudioRefVolume = 0;
    /// Clips that PlayASound plays by index.
    std::vector<std::shared_ptr<const velox::AudioClip>> list_Sounds;
    /// Sources that PlayASoundFromAudioSource starts by index.
    std::vector<velox::AudioSource*> list_AudioSource;

    void onStart() override;

    /// Starts the music if needed and raises it back to AudioRefVolume.
    void audioFadeIn();
    /// Lowers the music to silence, then stops it.
    void audioFadeOut();
    /// Plays clip `index` once over whatever the source plays.
    void PlayASound(int index);
    /// Starts source `index`.
    void PlayASoundFromAudioSource(int index);

    velox::Routine fadeIn();
    velox::Routine fadeOut();
};
