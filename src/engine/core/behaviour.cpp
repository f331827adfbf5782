#include "engine/core/behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace velox {

void Behaviour::startRoutine(std::string name, Routine routine) {
    Engine* e = engine();
    if (!e || !isLive()) {
        // Starting a routine on a sleeping object is a no-op, as the routine could never run.
        if (e) e->log().warning("routine '{}' not started: '{}' is not active", name, object().name());
        return;
    }
    e->routines().start(*this, std::move(name), std::move(routine));
}

void Behaviour::stopRoutine(std::string_view name) {
    if (Engine* e = engine()) e->routines().stop(*this, name);
}

void Behaviour::stopAllRoutines() {
    if (Engine* e = engine()) e->routines().stopAll(*this);
}

bool Behaviour::isRoutineRunning(std::string_view name) const {
    Engine* e = engine();
    return e && e->routines().isRunning(*this, name);
}

const Clock& Behaviour::clock() const { return engine()->clock(); }

Object* Behaviour::find(std::string_view name) const { return engine()->find(name); }

void Behaviour::onLeaveWorld() {
    onDisable();
    // Routines belong to a live object: deactivation or destruction ends them.
    if (!object().activeInHierarchy() || object().isDestroyed()) stopAllRoutines();
}

} // namespace velox
