#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

#include <string>
#include <string_view>

namespace velox {

class Collider;
struct Collision;
class Gui;
class Clock;
class Object;

/// Game code on an object. Override only the hooks you need; the frame loop calls them
/// in the order the engine guarantees (creation before any first frame, first frame
/// before any per-frame call). A disabled behaviour gets no calls but its creation step.
class Behaviour : public Component {
public:
    /// Creation step: once, when the object first becomes active in a running scene
    /// (for a copy: inside the instantiate call).
    virtual void onCreate() {}
    /// First-frame step: once, at the start of the first frame after creation on which
    /// the behaviour is enabled.
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    /// Whether the behaviour only shows or sounds something (a camera, a read-out): its
    /// frame and physics steps are passed over while nobody watches (Engine::presenting).
    virtual bool onlyShows() const { return false; }
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollision(const Collision& collision) {}
    virtual void onGui(Gui& gui) {}
    /// Enabled and active again / no longer (after being live).
    virtual void onEnable() {}
    virtual void onDisable() {}

    /// Runs the routine's first step now; later steps follow its waits. The routine
    /// stops when this behaviour's object is deactivated or destroyed.
    void startRoutine(std::string name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    bool isActiveAndEnabled() const { return isLive(); }
    bool hasStarted() const { return m_started; }
    bool hasCreated() const { return m_created; }

protected:
    /// Services of the engine the behaviour runs in. Only valid on a live behaviour.
    const Clock& clock() const;
    Object* find(std::string_view name) const;
    void onEnterWorld() override { onEnable(); }
    void onLeaveWorld() override;

private:
    friend class Scene;
    friend class Object;
    bool m_created = false;
    bool m_started = false;
    unsigned long long m_createdFrame = 0;
};

} // namespace velox
