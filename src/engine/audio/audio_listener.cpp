/*
 * Registers the listener with its scene's AudioWorld while it is in the world, and passes the
 * master volume on to the AudioService.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_world.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"

#include <algorithm>

namespace velox {

void AudioListener::describe(Describe& d) { (void)d; }

float AudioListener::masterVolume() const {
    if (Engine* e = engine())
        if (auto* audio = e->service<AudioService>()) return audio->masterVolume();
    return m_volume;
}

void AudioListener::setMasterVolume(float volume) {
    // Kept locally even when a service takes it, so masterVolume() still has the last value set
    // here if no service is found.
    m_volume = std::clamp(volume, 0.f, 1.f);
    if (Engine* e = engine())
        if (auto* audio = e->service<AudioService>()) audio->setMasterVolume(m_volume);
}

void AudioListener::onEnterWorld() { scene()->system<AudioWorld>().addListener(*this); }

void AudioListener::onLeaveWorld() {
    if (Scene* s = scene())
        if (auto* world = s->findSystem<AudioWorld>()) world->removeListener(*this);
}

} // namespace velox
