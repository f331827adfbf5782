/*
 * Keeps the play state of one sound player: a main clip and a list of one-shots, both moved on by
 * advance() and sharing one pause flag. It makes no sound itself. Voices it no longer needs go
 * into m_released, which the AudioService empties, and each play() raises a serial that tells the
 * service to restart the voice. Entering the world registers the source with the AudioWorld, and
 * leaving it undoes this.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_world.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"

#include <algorithm>
#include <cmath>

namespace velox {

void AudioSource::describe(Describe& d) {
    d.field("clip", &AudioSource::m_clip);
    d.field("loop", &AudioSource::m_loop);
    d.field("volume", &AudioSource::m_volume).range(0);
    d.field("pitch", &AudioSource::m_pitch).range(0, 16);
    d.field("mute", &AudioSource::m_mute);
    d.field("spatialBlend", &AudioSource::m_spatialBlend).range(0, 1);
    d.field("minDistance", &AudioSource::m_minDistance).range(0);
    d.field("maxDistance", &AudioSource::m_maxDistance).range(0);
    d.field("playOnAwake", &AudioSource::m_playOnAwake);
    d.operation("Play", &AudioSource::Play);
    d.operation("Stop", &AudioSource::Stop);
    d.operation("Pause", &AudioSource::Pause);
    d.operation("Resume", &AudioSource::Resume);
}

void AudioSource::setVolume(float volume) { m_volume = std::clamp(volume, 0.f, 1.f); }
void AudioSource::setPitch(float pitch) { m_pitch = std::clamp(pitch, 0.f, 3.f); }
void AudioSource::setSpatialBlend(float blend) { m_spatialBlend = std::clamp(blend, 0.f, 1.f); }

// Copies the clip into the playback, so a later setClip() leaves the running sound alone. It also
// lifts a pause, which lets held one-shots go on. Without a clip nothing changes.
void AudioSource::play() {
    if (!m_clip) return;
    m_main.clip = m_clip;
    m_main.time = 0;
    m_main.active = true;
    ++m_main.serial;
    m_paused = false;
}

// Each call adds its own playback, so the same clip can overlap itself. One added while the source
// is paused waits for the pause to end.
void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    Playback p;
    p.clip = std::move(clip);
    p.volumeScale = std::max(0.f, volumeScale);
    p.active = true;
    p.serial = 1;
    m_oneShots.push_back(std::move(p));
}

void AudioSource::pause() {
    // A silent source is not marked as paused, so a one-shot started later is not held back.
    if (isPlaying()) m_paused = true;
}

void AudioSource::resume() { m_paused = false; }

void AudioSource::stop() {
    // The voice number must be queued before it is cleared, or the service could no longer free
    // it.
    if (m_main.voice) m_released.push_back(m_main.voice);
    m_main.voice = 0;
    m_main.active = false;
    m_main.time = 0;
    for (const Playback& p : m_oneShots)
        if (p.voice) m_released.push_back(p.voice);
    m_oneShots.clear();
    m_paused = false;
}

bool AudioSource::isPlaying() const { return !m_paused && (m_main.active || !m_oneShots.empty()); }

void AudioSource::advance(double seconds) {
    if (m_paused || seconds <= 0) return;
    // Pitch turns real time into clip time: 0.5 s at pitch 2 moves 1 s through the clip, and pitch
    // 0 stands still.
    const double step = seconds * m_pitch;
    if (m_main.active && m_main.clip) {
        const double length = m_main.clip->length();
        m_main.time += step;
        // An empty clip ends at once even when looping, which also keeps a zero length out of the
        // fmod below.
        if (length <= 0) {
            m_main.active = false;
        } else if (m_main.time >= length) {
            if (m_loop) {
                // Keeps the overshoot so the loop stays in time: in a 2 s clip, 1.9 + 0.3 gives
                // 0.2. It also covers a step longer than the clip.
                m_main.time = std::fmod(m_main.time, length);
            } else {
                m_main.active = false;
                m_main.time = 0;
            }
        }
        if (!m_main.active && m_main.voice) {
            m_released.push_back(m_main.voice);
            m_main.voice = 0;
        }
    }
    // Finished one-shots hand over their voice before they are erased. The clip needs no check,
    // since playOneShot() refuses null.
    std::erase_if(m_oneShots, [&](Playback& p) {
        p.time += step;
        if (p.time < p.clip->length()) return false;
        if (p.voice) m_released.push_back(p.voice);
        return true;
    });
}

void AudioSource::onEnterWorld() {
    scene()->system<AudioWorld>().add(*this);
    if (m_playOnAwake) play();
}

void AudioSource::onLeaveWorld() {
    // A source that leaves the game falls silent, as a disabled player would.
    stop();
    // Follows stop(), which has just queued the voices. Releasing here matters because the source
    // leaves the AudioWorld's list next, and endFrame() would not reach it again.
    if (Engine* e = engine())
        if (auto* audio = e->service<AudioService>()) audio->release(*this);
    if (Scene* s = scene())
        if (auto* world = s->findSystem<AudioWorld>()) world->remove(*this);
}

} // namespace velox
