#pragma once

#include "engine/core/clock.h"
#include "engine/core/engine_service.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace velox {

class Object;
class Scene;
class SceneManager;
class TypeRegistry;

/// The root of a running game: clock, log, random numbers, the class registry, the
/// scenes and the services. One per process in the game, one per test in the tests.
/// Every behaviour reaches it through its scene.
class Engine {
public:
    /// At most this many fixed physics steps run in one frame.
    static constexpr int kMaxFixedStepsPerFrame = 5;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return m_log; }
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    Random& random() { return m_random; }
    TypeRegistry& types() { return *m_types; }
    RoutineScheduler& routines() { return m_routines; }
    SceneManager& scenes() { return *m_scenes; }

    /// Runs one whole frame that lasted `realSeconds` (see the frame order in engine.cpp).
    void runFrame(double realSeconds);
    /// Number of frames started so far.
    unsigned long long frameCount() const { return m_clock.frameCount(); }

    /// The scene the game plays in (an empty one until something is loaded).
    Scene& activeScene();
    /// First active object with this name in any loaded scene ("A/B" paths allowed).
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAll(std::string_view tag) const;
    /// Moves a root object (and its descendants) out of its scene so that it survives
    /// scene loads.
    void keepAcrossLoads(Object& object);

    /// Adds a service (taking ownership); its frame hooks run in the order added.
    template <typename T>
    T& setService(std::unique_ptr<T> service) {
        T& ref = *service;
        removeService(std::type_index(typeid(T)));
        m_services.emplace_back(std::type_index(typeid(T)), std::move(service));
        return ref;
    }
    /// The service of exactly type T, or nullptr.
    template <typename T>
    T* service() const {
        for (const auto& [type, s] : m_services)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }

    /// Size of the window in pixels (the window service keeps it current; headless runs
    /// keep the default 1920×1080, the interface's reference size).
    glm::ivec2 screenSize() const { return m_screenSize; }
    void setScreenSize(glm::ivec2 size) { m_screenSize = size; }

    /// Whether anyone sees and hears the frames: true unless the run says otherwise (a
    /// headless run has no window and no sound). While nobody does, behaviours may pass
    /// over what only shows: turning wheels, a body leaning into the turns.
    bool presenting() const { return m_presenting; }
    void setPresenting(bool presenting) { m_presenting = presenting; }

    void requestQuit(int exitCode = 0) { m_quitRequested = true; m_exitCode = exitCode; }
    bool quitRequested() const { return m_quitRequested; }
    int exitCode() const { return m_exitCode; }

private:
    void removeService(std::type_index type);

    Log m_log;
    Clock m_clock;
    Random m_random;
    std::unique_ptr<TypeRegistry> m_types;
    RoutineScheduler m_routines;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> m_services;
    double m_fixedAccumulator = 0;
    glm::ivec2 m_screenSize{1920, 1080};
    bool m_presenting = true;
    bool m_quitRequested = false;
    int m_exitCode = 0;
};

} // namespace velox
