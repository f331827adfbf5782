#pragma once

#include "engine/core/engine_service.h"

#include <memory>
#include <string>

namespace velox {

class AudioBackend;
class AudioSource;
class Engine;
struct VoiceParams;
struct ListenerPose;

/// Makes the scenes' sound players heard: at the end of every frame it brings the
/// backend's voices in line with each source (started, paused, volume, pitch, position
/// relative to the listener) and applies the master volume.
class AudioService : public EngineService {
public:
    /// Takes ownership of the backend (never null: use NullAudioBackend for silence).
    AudioService(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioService() override;

    /// OpenAL Soft when a device opens, otherwise silence with one log line.
    static std::unique_ptr<AudioService> openDefault(Engine& engine);
    /// Silence without touching any device (headless runs, tests).
    static std::unique_ptr<AudioService> makeNull(Engine& engine);

    AudioBackend& backend() { return *m_backend; }
    float masterVolume() const { return m_masterVolume; }
    void setMasterVolume(float volume);

    /// Frees every voice of a source that leaves the game.
    void release(AudioSource& source);
    void endFrame() override;

private:
    void sync(AudioSource& source, const ListenerPose& ears);

    Engine& m_engine;
    std::unique_ptr<AudioBackend> m_backend;
    float m_masterVolume = 1;
};

} // namespace velox
