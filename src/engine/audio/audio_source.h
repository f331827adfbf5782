#pragma once

#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace velox {

class AudioClip;
class AudioService;

/// A sound player on an object: a clip with loop, volume, pitch, mute and spatial blend
/// (0 flat, 1 fully positional at the object's position). The play state lives here and
/// runs on game frames, so headless runs and runs with sound behave alike; the audio
/// service makes it heard.
class AudioSource : public Component {
    VELOX_COMPONENT(AudioSource)
public:
    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    /// Takes effect at the next play().
    void setClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    /// 0..1 (clamped).
    float volume() const { return m_volume; }
    void setVolume(float volume);
    /// Playback speed: 1 normal, 2 an octave up; clamped to 0..3.
    float pitch() const { return m_pitch; }
    void setPitch(float pitch);
    /// A muted source keeps playing silently.
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    /// 0 (flat, same everywhere) to 1 (positional, fades with distance).
    float spatialBlend() const { return m_spatialBlend; }
    void setSpatialBlend(float blend);
    float minDistance() const { return m_minDistance; }
    float maxDistance() const { return m_maxDistance; }

    /// Starts the clip from its start (over nothing: a playing clip restarts).
    void play();
    /// Plays `clip` once on top of whatever this source plays, at volume × `volumeScale`.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void pause();
    /// Continues where pause() stopped.
    void resume();
    /// Stops the clip and every one-shot.
    void stop();
    /// Something is playing and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    /// Seconds into the clip (at pitch 1).
    double time() const { return m_main.time; }

    // Bindable forms for interface events.
    void Play() { play(); }
    void Stop() { stop(); }
    void Pause() { pause(); }
    void Resume() { resume(); }

    /// Moves playback on by `seconds` of real time (the audio world does this each frame).
    void advance(double seconds);

    /// One sound being played: the clip, or a one-shot.
    struct Playback {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1;
        double time = 0;
        bool active = false;
        int voice = 0;           ///< backend voice, 0 none yet
        unsigned serial = 0;     ///< bumped on each start, so the voice restarts
        unsigned voiceSerial = 0;
    };
    Playback& mainPlayback() { return m_main; }
    std::vector<Playback>& oneShots() { return m_oneShots; }
    /// Voices no longer wanted, for the audio service to free.
    std::vector<int>& releasedVoices() { return m_released; }
    bool playOnAwake() const { return m_playOnAwake; }

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    std::shared_ptr<const AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_mute = false;
    float m_spatialBlend = 0;
    float m_minDistance = 1;
    float m_maxDistance = 500;
    bool m_playOnAwake = false;

    Playback m_main;
    std::vector<Playback> m_oneShots;
    std::vector<int> m_released;
    bool m_paused = false;
};

} // namespace velox
