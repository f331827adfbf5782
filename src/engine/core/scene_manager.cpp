/*
 * Switches the engine between scenes, either at once or through a queue of loads that is worked
 * off at frame ends. The loadNow and loadFileNow paths build a scene in one call and hand it
 * straight to activateScene. The loadScene and loadSceneAsync paths go through startLoad, which
 * queues an operation with its own builder; endOfFrame then steps the front one and activates it.
 * Both routes end in activateScene, so the old scene is replaced only after the new one has been
 * built without error.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/object.h"
#include "engine/core/regular_file.h"
#include "engine/data/content_library.h"
#include "engine/data/type_registry.h"
#include "engine/data/scene_builder.h"

#include <nlohmann/json.hpp>


namespace velox {

// Both scenes are activated while still empty, so objects added later join scenes that are already
// running.
SceneManager::SceneManager(Engine& engine)
    : m_engine(engine), m_content(std::make_unique<ContentLibrary>(engine)),
      m_active(std::make_unique<Scene>(engine, "Empty")), m_persistent(std::make_unique<Scene>(engine, "KeptAcrossLoads")) {
    m_active->activate();
    m_persistent->activate();
}

// The explicit order drops queued loads with their builders first, then the active scene before
// the persistent one. The content library goes last, so it still exists while everything else is
// torn down.
SceneManager::~SceneManager() {
    m_loads.clear();
    m_active.reset();
    m_persistent.reset();
    m_content.reset();
}

Scene& SceneManager::active() { return *m_active; }
Scene& SceneManager::persistent() { return *m_persistent; }

std::string SceneManager::loadBuildList(const std::string& file) {
    const std::string path = m_content->resolve(file);
    std::string text, problem;
    if (const FileRead r = readRegularFile(path, text, problem); r != FileRead::Read)
        return path + ": " + (r == FileRead::Missing ? std::string("cannot be read") : problem);
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before anything else is read from it.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return path + ": not valid JSON";
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) return path + ": /scenes: expected a list";
    // Entries gather in a local list that replaces m_buildList only after the last one passes. A
    // bad third entry is reported as /scenes/2 and leaves the previous list in force.
    std::vector<BuildEntry> list;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& e = doc["scenes"][i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") || !e["file"].is_string())
            return path + ": /scenes/" + std::to_string(i) + ": expected {\"name\": …, \"file\": …}";
        list.push_back({e["name"].get<std::string>(), e["file"].get<std::string>()});
    }
    m_buildList = std::move(list);
    return {};
}

// When a name occurs twice, the lower index wins, so the later entry can only be loaded by index.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::activateScene(std::unique_ptr<Scene> scene) {
    // The old scene goes whole before the new one's creation steps, so nothing of it
    // is found by them; what the kept objects held of it reads as gone.
    if (m_active && m_persistent) {
        // The addresses must be collected and cleared from the persistent scene while the old
        // objects still exist; after the reset below there would be nothing left to list.
        DeadSet dead;
        for (const auto& o : m_active->objects()) {
            dead.objects.insert(o.get());
            for (const auto& c : o->components()) dead.components.insert(c.get());
        }
        m_persistent->forgetReferencesTo(dead);
    }
    // m_active is null while the old scene is being destroyed, which is why forgetReferencesTo
    // tests both pointers before using them.
    m_active.reset();
    m_active = std::move(scene);
    m_engine.log().info("scene '{}' is running", m_active->name());
    m_active->activate();
}

Scene& SceneManager::setActive(std::unique_ptr<Scene> scene) {
    activateScene(std::move(scene));
    return *m_active;
}

// An error is both logged and returned, and the early return comes before activateScene, so the
// running scene is untouched.
std::string SceneManager::loadFileNow(const std::string& file, std::string sceneName) {
    std::string error;
    auto scene = SceneBuilder::buildNow(m_engine, file, sceneName, error);
    if (!scene) {
        m_engine.log().error("{}", error);
        return error;
    }
    if (scene->buildIndex() < 0) scene->setBuildIndex(-1);
    activateScene(std::move(scene));
    return {};
}

std::string SceneManager::loadNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        const std::string error = "scene " + std::to_string(buildIndex) + " is not in the build list";
        m_engine.log().error("{}", error);
        return error;
    }
    std::string error;
    const BuildEntry& e = m_buildList[static_cast<std::size_t>(buildIndex)];
    auto scene = SceneBuilder::buildNow(m_engine, e.file, e.name, error);
    if (!scene) {
        m_engine.log().error("{}", error);
        return error;
    }
    scene->setBuildIndex(buildIndex);
    activateScene(std::move(scene));
    return {};
}

std::string SceneManager::loadNow(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        const std::string error = "scene '" + std::string(name) + "' is not in the build list";
        m_engine.log().error("{}", error);
        return error;
    }
    return loadNow(index);
}

// Never returns null: a scene that is not in the build list gives an operation that already
// carries its error, has no builder and is not queued. The name is looked up only when the index
// is negative, so an unknown name stays at -1 and falls into the same range check.
std::shared_ptr<SceneLoadOperation> SceneManager::startLoad(int buildIndex, std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    if (buildIndex < 0 && !name.empty()) buildIndex = buildIndexOf(name);
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        op->m_error = name.empty() ? "scene " + std::to_string(buildIndex) + " is not in the build list"
                                   : "scene '" + std::string(name) + "' is not in the build list";
        m_engine.log().error("{}", op->m_error);
        return op;
    }
    const BuildEntry& e = m_buildList[static_cast<std::size_t>(buildIndex)];
    op->m_sceneName = e.name;
    op->m_buildIndex = buildIndex;
    op->m_builder = std::make_unique<SceneBuilder>(m_engine, e.file, e.name);
    m_loads.push_back(op);
    return op;
}

void SceneManager::loadScene(std::string_view name) { buildAtOnce(*startLoad(-1, name)); }
void SceneManager::loadScene(int buildIndex) { buildAtOnce(*startLoad(buildIndex, {})); }

// Steps of up to 1048576 objects repeat until the builder reports no more work. The missing
// builder of a refused load is skipped here, and a build error is left for endOfFrame to log.
// Loads queued earlier still go first.
void SceneManager::buildAtOnce(SceneLoadOperation& op) {
    // Built whole now; it replaces the active scene at the end of this frame.
    if (op.m_builder)
        while (op.m_builder->step(1 << 20)) {
        }
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view name) { return startLoad(-1, name); }
std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) { return startLoad(buildIndex, {}); }

void SceneManager::flushDestroyed() {
    m_active->flushDestroyed();
    m_persistent->flushDestroyed();
}

void SceneManager::forgetReferencesTo(const DeadSet& dead) {
    if (m_active) m_active->forgetReferencesTo(dead);
    if (m_persistent) m_persistent->forgetReferencesTo(dead);
}

void SceneManager::endOfFrame() {
    // Loads complete in the order they were asked for; only the first one advances.
    while (!m_loads.empty()) {
        // This copy keeps the operation alive after it is erased from the queue, even if the
        // caller dropped its own pointer. The builder is always present here, since startLoad sets
        // it before queueing.
        std::shared_ptr<SceneLoadOperation> op = m_loads.front();
        SceneBuilder& b = *op->m_builder;
        // A load already built by buildAtOnce is ready and skips this step, so it can activate in
        // this same call.
        if (!b.ready() && b.error().empty()) b.step(kObjectsPerLoadStep);
        if (!b.error().empty()) {
            op->m_error = b.error();
            m_engine.log().error("{}", op->m_error);
            m_loads.erase(m_loads.begin());
            // A failed load does not cost the frame: the next one in the queue gets its turn at
            // once.
            continue;
        }
        // 0.9 is the loaded-but-waiting mark; it is only reached once everything is built.
        op->m_progress = b.ready() ? 0.9f : std::min(0.89f, 0.9f * b.fraction());
        // A load that is held back from activation stays at the front, so those behind it do not
        // advance either.
        if (!b.ready() || !op->m_allowActivation) return;
        auto scene = b.take();
        scene->setBuildIndex(op->m_buildIndex);
        // Leaves the queue before activation, because creation steps may start loads of their own;
        // those are appended and wait for a later frame end.
        m_loads.erase(m_loads.begin());
        activateScene(std::move(scene));
        op->m_progress = 1;
        op->m_done = true;
        op->m_builder.reset();
        return;
    }
}

} // namespace velox
