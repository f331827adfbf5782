#pragma once

#include "engine/core/scene_system.h"

#include <vector>

namespace velox {

class AudioListener;
class AudioSource;
class Scene;

/// The live sound players and listeners of one scene; moves their playback on every
/// frame by the frame's real (unscaled) time.
class AudioWorld : public SceneSystem {
public:
    explicit AudioWorld(Scene& scene) : m_scene(scene) {}

    void add(AudioSource& source);
    void remove(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    const std::vector<AudioSource*>& sources() const { return m_sources; }
    /// The first live listener, or nullptr.
    AudioListener* listener() const { return m_listeners.empty() ? nullptr : m_listeners.front(); }

    void lateFrame() override;

private:
    Scene& m_scene;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
};

} // namespace velox
