/*
 * Moves the interface focus from one object to another, keeping the flag on each object's
 * Selectable in step and firing its EventTrigger. The old object is told before the new one. The
 * component registers with the scene's UiSystem on entering the world, and only then applies its
 * initial selection.
 */
#include "engine/ui/event_system.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace velox {

void EventSystem::describe(Describe& d) {
    d.field("firstSelected", &EventSystem::firstSelected);
    d.field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    // Menu buttons that open another page hand the keyboard and pad focus to its first widget.
    d.operation("SetSelectedGameObject", &EventSystem::setSelected);
}

void EventSystem::setSelected(Object* object) {
    if (object == m_selected || m_selecting) return; // a select handler that selects again is ignored
    m_selecting = true;
    Object* old = m_selected;
    // Stored before any event goes out, so a deselect handler that asks for the selection already
    // gets the new object.
    m_selected = object;
    if (old) {
        if (auto* s = old->getComponent<Selectable>()) s->m_selected = false;
        if (auto* t = old->getComponent<EventTrigger>()) t->fire(UiEvent::Deselect, {});
    }
    if (object) {
        if (auto* s = object->getComponent<Selectable>()) s->m_selected = true;
        if (auto* t = object->getComponent<EventTrigger>()) t->fire(UiEvent::Select, {});
    }
    m_selecting = false;
}

void EventSystem::onEnterWorld() {
    scene()->system<UiSystem>().addEventSystem(*this);
    // A selection made before entering the world takes precedence over the initial one.
    if (!m_selected && firstSelected) setSelected(firstSelected);
}

void EventSystem::onLeaveWorld() {
    if (UiSystem* ui = scene() ? scene()->findSystem<UiSystem>() : nullptr) ui->removeEventSystem(*this);
}

} // namespace velox
