#pragma once

#include "engine/audio/audio_backend.h"

#include <map>
#include <memory>
#include <string>

namespace velox {

/// Sound through OpenAL Soft: one AL source per voice, one buffer per clip. The device
/// is whatever OpenAL Soft picks (ALSOFT_DRIVERS / ALSOFT_CONF choose null or wave).
class OpenAlBackend : public AudioBackend {
public:
    /// Opens the default device; nullptr (and `error` set) when there is none.
    static std::unique_ptr<OpenAlBackend> open(std::string& error);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    int createVoice(const std::shared_ptr<const AudioClip>& clip) override;
    void destroyVoice(int voice) override;
    void setParams(int voice, const VoiceParams& params) override;
    void play(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setMasterGain(float gain) override;

private:
    OpenAlBackend() = default;
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);

    void* m_device = nullptr;
    void* m_context = nullptr;
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> m_buffers;
    std::map<int, unsigned> m_sources;
    int m_next = 1;
};

} // namespace velox
