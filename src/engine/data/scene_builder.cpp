/*
 * Builds a scene from its JSON file in steps, so that the caller decides how much work is done at
 * a time. The first step parses and checks the file and queues the root objects; later steps take
 * nodes from the queue, build them and queue their children. When the queue runs empty, the same
 * step resolves references and validates components, in that order. All progress lives in State,
 * where either ready or a non-empty error ends the work. The finished scene is then handed over by
 * take.
 */
#include "engine/data/scene_builder.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/data/json_reader.h"

#include <deque>
#include <fmt/format.h>

namespace velox {

using nlohmann::json;

struct SceneBuilder::State {
    explicit State(Engine& e) : engine(e) {}
    Engine& engine;
    std::string file;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<JsonReader> reader;
    json doc;
    bool parsed = false;
    bool ready = false;
    std::string error;
    // Holds pointers into doc, so doc must stay alive and unmodified while entries wait. A null
    // Transform marks a root object.
    std::deque<std::tuple<const json*, std::string, Transform*>> queue;
    std::size_t total = 1;
    std::size_t done = 0;
};

namespace {
// Counts the node itself plus its descendants, so a node with two childless children gives 3.
std::size_t countObjects(const json& node) {
    std::size_t n = 1;
    if (node.is_object() && node.contains("children") && node["children"].is_array())
        for (const json& c : node["children"]) n += countObjects(c);
    return n;
}
} // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string file, std::string sceneName)
    : m_state(std::make_unique<State>(engine)) {
    m_state->file = file;
    m_state->scene = std::make_unique<Scene>(engine, std::move(sceneName));
    m_state->scene->setPath(file);
}

// Defined here because State is incomplete in the header, and the unique_ptr needs the full type
// to delete it.
SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::step(int objectBudget) {
    State& s = *m_state;
    if (s.ready || !s.error.empty()) return false;
    ContentLibrary& content = s.engine.scenes().content();
    try {
        if (!s.parsed) {
            s.reader = std::make_unique<JsonReader>(s.engine, content, s.file, content.resolve(s.file));
            s.doc = s.reader->parseFile();
            if (!s.doc.is_object()) s.reader->fail("", "a scene file is an object with \"objects\"");
            for (auto it = s.doc.begin(); it != s.doc.end(); ++it)
                if (it.key() != "objects" && it.key() != "name" && it.key().rfind("//", 0) != 0)
                    s.reader->fail("/" + it.key(), "unknown key in a scene");
            if (!s.doc.contains("objects") || !s.doc["objects"].is_array()) s.reader->fail("/objects", "expected a list of objects");
            if (s.doc.contains("name")) {
                if (!s.doc["name"].is_string()) s.reader->fail("/name", "expected a string");
                // A name given to the constructor wins over the one in the file.
                if (s.scene->name().empty()) s.scene->setName(s.doc["name"].get<std::string>());
            }
            s.reader->setReferenceBase(nullptr, s.scene.get());
            const json& objects = s.doc["objects"];
            // Parsing counts as one unit of work: with three objects the total is 4, and the
            // fraction after the first step is 1/4.
            s.total = 1;
            for (std::size_t i = 0; i < objects.size(); ++i) {
                s.total += countObjects(objects[i]);
                s.queue.emplace_back(&objects[i], fmt::format("/objects/{}", i), nullptr);
            }
            s.parsed = true;
            s.done = 1;
            return true;
        }
        int budget = objectBudget;
        while (!s.queue.empty() && budget-- > 0) {
            auto [node, path, parent] = s.queue.front();
            s.queue.pop_front();
            // The children are pushed to the front in reverse: with a and b, b goes first and then
            // a, so a and its descendants are built before b.
            std::vector<std::pair<const json*, std::string>> kids;
            Object& o = s.reader->buildObject(*node, *s.scene, parent, path, kids);
            // Children go right after their parent so creation order is depth first.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) s.queue.emplace_front(it->first, it->second, &o.transform());
            ++s.done;
        }
        if (s.queue.empty()) {
            s.reader->resolveReferences();
            s.reader->validateComponents();
            s.ready = true;
            s.done = s.total;
            return false;
        }
        return true;
    } catch (const LoadError& e) {
        s.error = e.what();
        // A half-built scene is discarded, and the stored error makes later steps return false at
        // once.
        s.scene.reset();
        return false;
    }
}

float SceneBuilder::fraction() const {
    const State& s = *m_state;
    if (s.ready) return 1;
    return s.total ? static_cast<float>(s.done) / static_cast<float>(s.total) : 0.f;
}

bool SceneBuilder::ready() const { return m_state->ready; }
const std::string& SceneBuilder::error() const { return m_state->error; }
// Ownership moves to the caller, so a second call returns null.
std::unique_ptr<Scene> SceneBuilder::take() { return m_state->ready ? std::move(m_state->scene) : nullptr; }

std::unique_ptr<Scene> SceneBuilder::buildNow(Engine& engine, const std::string& file, const std::string& sceneName,
                                              std::string& error) {
    SceneBuilder b(engine, file, sceneName);
    // The budget of 1048576 objects is per step; a larger file simply takes more rounds. On
    // failure the result is null and error holds the message.
    while (b.step(1 << 20)) {
    }
    error = b.error();
    return b.take();
}

} // namespace velox
