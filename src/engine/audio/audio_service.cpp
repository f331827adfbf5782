/*
 * Once per frame, while the engine is presenting, endFrame() finds one listener pose and runs
 * sync() on the sources of the active and persistent scenes. sync() compares each source's play
 * state with its backend voices and creates, updates, pauses or destroys voices to match. Sources
 * never call the backend: they queue unwanted voices and bump serials, and this code acts on both.
 */
#include "engine/audio/audio_service.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_world.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace velox {

// The listener's place for one frame, with its rotation already inverted to turn world offsets
// into listener axes. When none is present, sources play without distance or direction.
struct ListenerPose {
    bool present = false;
    glm::vec3 position{0.f};
    glm::quat inverseRotation{1.f, 0.f, 0.f, 0.f};
};

// A null backend is replaced by the silent one, so m_backend can be used without checks.
AudioService::AudioService(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : m_engine(engine), m_backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    m_backend->setMasterGain(m_masterVolume);
}

AudioService::~AudioService() = default;

std::unique_ptr<AudioService> AudioService::openDefault(Engine& engine) {
    std::string error;
    if (auto al = OpenAlBackend::open(error)) return std::make_unique<AudioService>(engine, std::move(al));
    engine.log().warning("audio: {}; the game runs silent", error);
    return makeNull(engine);
}

std::unique_ptr<AudioService> AudioService::makeNull(Engine& engine) {
    return std::make_unique<AudioService>(engine, std::make_unique<NullAudioBackend>());
}

void AudioService::setMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.f, 1.f);
    m_backend->setMasterGain(m_masterVolume);
}

// Destroys the queued voices as well as those still attached. Queue and voice numbers are cleared
// as it goes, so a second call or a later sync() does not destroy a voice twice.
void AudioService::release(AudioSource& source) {
    for (int v : source.releasedVoices()) m_backend->destroyVoice(v);
    source.releasedVoices().clear();
    auto& main = source.mainPlayback();
    if (main.voice) m_backend->destroyVoice(main.voice);
    main.voice = 0;
    for (auto& p : source.oneShots()) {
        if (p.voice) m_backend->destroyVoice(p.voice);
        p.voice = 0;
    }
}

void AudioService::sync(AudioSource& source, const ListenerPose& ears) {
    for (int v : source.releasedVoices()) m_backend->destroyVoice(v);
    source.releasedVoices().clear();

    // Where the sound comes from, and how loud distance leaves it.
    const float blend = source.spatialBlend();
    VoiceParams params;
    float distanceGain = 1;
    if (ears.present && blend > 0) {
        const glm::vec3 offset = ears.inverseRotation * (source.transform().position() - ears.position);
        // The lower bound keeps the division below away from zero, and the inner max keeps the
        // clamp's limits in order when maxDistance is smaller than minDistance.
        const float minD = std::max(0.01f, source.minDistance());
        const float d = std::clamp(glm::length(offset), minD, std::max(minD, source.maxDistance()));
        // Loudness falls with the inverse of distance: with minDistance 1, a source 4 m away gets
        // 0.25. Beyond maxDistance it falls no further.
        distanceGain = minD / d;
        // A lower blend draws the sound towards the listener, until at 0 it has no direction.
        params.position = offset * blend;
    }
    // Mixes the flat and the distance loudness: volume 1, blend 0.5 and distance gain 0.25 give
    // 0.5 + 0.125 = 0.625.
    const float level = source.mute() ? 0.f : source.volume() * ((1 - blend) + blend * distanceGain);
    // A source's pitch may be 0, but VoiceParams requires it above 0.
    params.pitch = std::max(0.01f, source.pitch());

    auto drive = [&](AudioSource::Playback& p, bool loop) {
        if (!p.active) return;
        // play() on a sounding clip only bumps the serial. The mismatch drops the old voice here,
        // and a new one is made below from the clip's start.
        if (p.voice && p.voiceSerial != p.serial) {
            m_backend->destroyVoice(p.voice);
            p.voice = 0;
        }
        params.loop = loop;
        params.gain = level * p.volumeScale;
        if (!p.voice) {
            if (source.isPaused()) return; // starts on resume
            p.voice = m_backend->createVoice(p.clip);
            p.voiceSerial = p.serial;
            // With no voice to be had, the number stays 0 and the next frame tries again while the
            // playback is active.
            if (!p.voice) return;
            m_backend->setParams(p.voice, params);
            m_backend->play(p.voice);
            return;
        }
        m_backend->setParams(p.voice, params);
        // Reached every frame for a live voice, so the backend must accept pause and resume on a
        // voice already in that state.
        if (source.isPaused()) m_backend->pause(p.voice);
        else m_backend->resume(p.voice);
    };
    drive(source.mainPlayback(), source.loop());
    for (auto& p : source.oneShots()) drive(p, false);
}

void AudioService::endFrame() {
    // Nobody listening: the sources keep their time (AudioWorld) and drive no voice.
    if (!m_engine.presenting()) return;
    // The active scene comes first, so its listener wins over one in the persistent scene. Sources
    // of both scenes are then heard from that single pose.
    Scene* scenes[2] = {&m_engine.scenes().active(), &m_engine.scenes().persistent()};
    ListenerPose ears;
    for (Scene* s : scenes)
        if (auto* world = s->findSystem<AudioWorld>(); world && world->listener() && !ears.present) {
            const Transform& t = world->listener()->transform();
            ears.present = true;
            ears.position = t.position();
            ears.inverseRotation = glm::inverse(t.rotation());
        }
    for (Scene* s : scenes)
        if (auto* world = s->findSystem<AudioWorld>())
            for (AudioSource* source : world->sources()) sync(*source, ears);
}

} // namespace velox
