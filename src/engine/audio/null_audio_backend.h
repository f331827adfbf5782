/*
 * Stands in for a sound device by turning each audio call into stored state that can be read back
 * through voices(), voice() and masterGain(). Destroying a voice drops its record, so its last
 * parameters must be read before that.
 */
#pragma once

#include "engine/audio/audio_backend.h"

#include <map>

namespace velox {

/// Plays nothing but remembers every voice, so headless runs and tests can see what
/// would be heard.
class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        // Set by play and not reset by pause or resume, so it does not tell whether the voice is
        // sounding now.
        bool started = false;
        bool paused = false;
    };

    const char* name() const override { return "null"; }
    int createVoice(const std::shared_ptr<const AudioClip>& clip) override;
    void destroyVoice(int voice) override { m_voices.erase(voice); }
    void setParams(int voice, const VoiceParams& params) override;
    void play(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setMasterGain(float gain) override { m_masterGain = gain; }

    const std::map<int, Voice>& voices() const { return m_voices; }
    const Voice* voice(int id) const;
    float masterGain() const { return m_masterGain; }

private:
    std::map<int, Voice> m_voices;
    int m_next = 1;
    float m_masterGain = 1;
};

} // namespace velox
