#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace velox {

class AudioClip;

/// How one playing sound should sound now. Positions are relative to the listener in the
/// game's axes (x right, y up, z forward), metres.
struct VoiceParams {
    glm::vec3 position{0.f};
    float gain = 1;  ///< volume × mute × distance, before the master volume
    float pitch = 1; ///< playback speed, > 0
    bool loop = false;
};

/// Where sounds go: OpenAL Soft or nowhere. Voices are numbered from 1; 0 is "none".
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// A voice ready to play this clip from its start; 0 when none could be made.
    virtual int createVoice(const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual void destroyVoice(int voice) = 0;
    virtual void setParams(int voice, const VoiceParams& params) = 0;
    virtual void play(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    /// The listener's master volume, 0..1.
    virtual void setMasterGain(float gain) = 0;
};

} // namespace velox
