#pragma once

#include "engine/core/object.h"
#include "engine/core/scene_system.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velox {

class Behaviour;
class Engine;
class Gui;
struct DeadSet;

/// A set of objects that load, run and go away together. A running scene gets frame
/// calls; a dormant one (a template library entry, or a scene still loading) holds its
/// objects without calling anything.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    /// Counts the layer changes of the scene's objects, so that a system keeping what lies
    /// on which layer can tell when to look again.
    std::uint64_t layerChanges() const { return m_layerChanges; }
    void noteLayerChange() { ++m_layerChanges; }
    void setName(std::string name) { m_name = std::move(name); }
    /// Place in the build list, -1 when not from it.
    int buildIndex() const { return m_buildIndex; }
    void setBuildIndex(int index) { m_buildIndex = index; }
    /// The file the scene was loaded from ("" when built in code).
    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }
    Engine& engine() const { return *m_engine; }
    bool isRunning() const { return m_running; }

    /// A new, empty, active object (at the root, or under `parent`).
    Object& createObject(std::string name, Transform* parent = nullptr);
    /// Copies an object and its descendants (from this scene, another scene or a
    /// template) into this scene. The copy is named after the original with "(Clone)"
    /// appended; in a running scene its creation steps run inside this call.
    Object& instantiate(const Object& original, Transform* parent = nullptr);
    Object& instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
    /// Copy without the clone suffix and without creation steps (used while loading).
    Object& copyHierarchy(const Object& original, Transform* parent);
    /// Removes the object and its descendants at the end of the frame.
    void destroy(Object& object);

    /// First active object with this name, or a path "Root/Child" from a root.
    Object* find(std::string_view name) const;
    /// First active object with this tag.
    Object* findWithTag(std::string_view tag) const;
    /// Every active object with this tag, in creation order.
    std::vector<Object*> findAll(std::string_view tag) const;
    /// First component of type T on any active object, in creation order.
    template <typename T>
    T* findComponent() const {
        for (const auto& o : m_objects)
            if (o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<Object*>& roots() const { return m_roots; }
    const std::vector<std::unique_ptr<Object>>& objects() const { return m_objects; }

    /// Gets (creating on first use) this scene's system of type T.
    template <typename T>
    T& system() {
        for (auto& [key, sys] : m_systems)
            if (key == systemKey<T>()) return static_cast<T&>(*sys);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        m_systems.emplace_back(systemKey<T>(), std::move(sys));
        return ref;
    }
    template <typename T>
    T* findSystem() const {
        for (auto& [key, sys] : m_systems)
            if (key == systemKey<T>()) return static_cast<T*>(sys.get());
        return nullptr;
    }

    // ---- driven by the engine -------------------------------------------------------
    /// Makes the scene run: creation steps of all its objects (components come live
    /// first, then every behaviour's creation step, in creation order).
    void activate();
    void runStarts(unsigned long long frame);
    void runPhysicsStep(float dt);
    void runFrame();
    void runGui(Gui& gui);
    /// Removes the objects whose destroy was asked for. Returns how many went.
    std::size_t flushDestroyed();
    /// Takes a root object (and its descendants) out of this scene into `target`.
    void moveObjectTo(Object& root, Scene& target);
    /// Clears the references that this scene's objects hold to anything in `dead`.
    void forgetReferencesTo(const DeadSet& dead);
    /// Number of behaviours that get frame calls (benchmarks, tests).
    std::size_t behaviourCount() const { return m_behaviours.size(); }

private:
    friend class Object;
    void adopt(std::unique_ptr<Object> object, Transform* parent);
    void registerBehaviour(Behaviour& b);
    void collectSubtree(Object& root, std::vector<Object*>& out) const;
    void removeSubtree(Object& root);
    Object& cloneInto(const Object& original, Transform* parent, bool cloneSuffix);

    Engine* m_engine;
    std::string m_name;
    std::uint64_t m_layerChanges = 0;
    std::string m_path;
    int m_buildIndex = -1;
    bool m_running = false;
    bool m_tearingDown = false;
    std::vector<std::unique_ptr<Object>> m_objects; // every object, in creation order
    std::vector<Object*> m_roots;
    std::vector<Behaviour*> m_behaviours; // created behaviours, in creation order
    bool m_behavioursDirty = false;
    std::vector<Object*> m_pendingDestroy;
    /// One address per system type: found by comparing addresses (every ray looks its
    /// world up; comparing type names cost more than the lookup's purpose).
    template <typename T>
    static const void* systemKey() {
        static const char key = 0;
        return &key;
    }
    std::vector<std::pair<const void*, std::unique_ptr<SceneSystem>>> m_systems;
};

} // namespace velox
