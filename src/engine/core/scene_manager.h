#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velox {

class Engine;
class Scene;
class SceneBuilder;
class ContentLibrary;
struct DeadSet;

/// One entry of the build list: the scene's name and its file under the content folder.
struct BuildEntry {
    std::string name;
    std::string file;
};

/// A scene loading in the background. Progress rises from 0 to 0.9 while the scene is
/// built and holds at exactly 0.9 until activation is allowed; `isDone` turns true only
/// once the new scene is the active one. A failed load stops with `failed()` and the
/// old scene stays.
class SceneLoadOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void setAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& sceneName() const { return m_sceneName; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    int m_buildIndex = -1;
    float m_progress = 0;
    bool m_done = false;
    bool m_allowActivation = true;
    std::string m_error;
    std::unique_ptr<SceneBuilder> m_builder;
};

/// Owns the loaded scenes: the active one and the one that holds the objects kept across
/// loads. Every load replaces the active scene whole.
class SceneManager {
public:
    /// Objects built per frame by a background load.
    static constexpr int kObjectsPerLoadStep = 48;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    ContentLibrary& content() { return *m_content; }

    void setBuildList(std::vector<BuildEntry> list) { m_buildList = std::move(list); }
    /// Reads the build list file (JSON: {"scenes": [{"name": …, "file": …}, …]}).
    /// Returns "" or the error.
    std::string loadBuildList(const std::string& file);
    const std::vector<BuildEntry>& buildList() const { return m_buildList; }
    /// Build index of a scene name, -1 when it is not in the build.
    int buildIndexOf(std::string_view name) const;

    Scene& active();
    Scene& persistent();

    /// Replaces the active scene by `scene` and makes it run (tests, code-built scenes).
    Scene& setActive(std::unique_ptr<Scene> scene);
    /// Loads, builds and activates a scene of the build list (by name or index) at once.
    /// Returns "" or the loading error; on error the old scene stays.
    std::string loadNow(std::string_view name);
    std::string loadNow(int buildIndex);
    /// Same for a scene file given by its path under the content folder.
    std::string loadFileNow(const std::string& file, std::string sceneName = {});

    /// Loads at the end of the current frame (the frame's calls finish on the old scene).
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Starts a background load; the scene is built a little each frame.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);

    /// Called by the frame loop at the end of each frame.
    void endOfFrame();
    /// Objects destroyed at the end of frame in every loaded scene.
    void flushDestroyed();
    /// Clears references to objects and components that are going away, in every
    /// loaded scene.
    void forgetReferencesTo(const DeadSet& dead);

private:
    std::shared_ptr<SceneLoadOperation> startLoad(int buildIndex, std::string_view name);
    void buildAtOnce(SceneLoadOperation& op);
    void activateScene(std::unique_ptr<Scene> scene);

    Engine& m_engine;
    std::unique_ptr<ContentLibrary> m_content;
    std::vector<BuildEntry> m_buildList;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_loads;
};

} // namespace velox
