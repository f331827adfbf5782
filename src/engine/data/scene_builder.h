#pragma once

#include <memory>
#include <string>

namespace velox {

class Engine;
class Scene;

/// Builds a scene from its JSON file a few objects at a time, so a background load can
/// spread the work over frames. The scene it builds is dormant until activated.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string file, std::string sceneName);
    ~SceneBuilder();

    /// Does up to `objectBudget` objects of work. Returns true while work remains.
    bool step(int objectBudget);
    /// Share of the work done, 0..1.
    float fraction() const;
    bool ready() const;
    /// "" or the message naming the file, the JSON path and the problem.
    const std::string& error() const;
    /// The finished scene (once ready).
    std::unique_ptr<Scene> take();

    /// Builds the whole file at once.
    static std::unique_ptr<Scene> buildNow(Engine& engine, const std::string& file, const std::string& sceneName,
                                           std::string& error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace velox
