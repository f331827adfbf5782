#include "engine/core/engine.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"

namespace velox {

Engine::Engine()
    : m_types(std::make_unique<TypeRegistry>()), m_routines(m_clock, m_log), m_scenes(std::make_unique<SceneManager>(*this)) {
    registerEngineTypes(*m_types);
}

Engine::~Engine() {
    // Scenes go first: their behaviours may still talk to services while leaving.
    m_scenes.reset();
    while (!m_services.empty()) m_services.pop_back();
}

void Engine::removeService(std::type_index type) {
    std::erase_if(m_services, [&](const auto& s) { return s.first == type; });
}

Scene& Engine::activeScene() { return m_scenes->active(); }

Object* Engine::find(std::string_view name) const {
    if (Object* o = m_scenes->active().find(name)) return o;
    return m_scenes->persistent().find(name);
}

Object* Engine::findWithTag(std::string_view tag) const {
    if (Object* o = m_scenes->active().findWithTag(tag)) return o;
    return m_scenes->persistent().findWithTag(tag);
}

std::vector<Object*> Engine::findAll(std::string_view tag) const {
    auto out = m_scenes->active().findAll(tag);
    auto kept = m_scenes->persistent().findAll(tag);
    out.insert(out.end(), kept.begin(), kept.end());
    return out;
}

void Engine::keepAcrossLoads(Object& object) {
    Scene* from = object.scene();
    if (!from || from == &m_scenes->persistent()) return;
    Object* root = &object.transform().root().object();
    from->moveObjectTo(*root, m_scenes->persistent());
}

// The frame, in order: input → first-frame calls → fixed physics steps (behaviours,
// then the world, then its events) → per-frame calls → routines waiting for a frame or
// for seconds → render and immediate GUI → routines waiting for the end of the frame →
// deferred destroys → scene loads → batched writes.
void Engine::runFrame(double realSeconds) {
    m_clock.beginFrame(realSeconds);
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i].second->beginFrame();

    const auto frame = m_clock.frameCount();
    for (Scene* s : {&m_scenes->persistent(), &m_scenes->active()}) s->runStarts(frame);

    m_fixedAccumulator += m_clock.deltaTime();
    const double step = m_clock.fixedDeltaTime();
    int steps = 0;
    m_clock.setInFixedStep(true);
    while (m_fixedAccumulator + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
        for (Scene* s : {&m_scenes->persistent(), &m_scenes->active()}) s->runPhysicsStep(static_cast<float>(step));
        m_fixedAccumulator -= step;
        ++steps;
    }
    m_clock.setInFixedStep(false);
    // What could not be stepped is dropped rather than piling up into a spiral.
    if (steps == kMaxFixedStepsPerFrame && m_fixedAccumulator > step) m_fixedAccumulator = 0;

    for (Scene* s : {&m_scenes->persistent(), &m_scenes->active()}) s->runFrame();
    m_routines.resumeFrameWaits();
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i].second->render();
    m_routines.resumeEndOfFrameWaits();
    m_scenes->flushDestroyed();
    m_scenes->endOfFrame();
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i].second->endFrame();
}

} // namespace velox
