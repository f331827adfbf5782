/*
 * Sends an interface event to the bindings listed for it in data, then to the listeners registered
 * for it in code. Bindings run without the pointer details; only listeners receive them.
 */
#include "engine/ui/event_trigger.h"

#include "engine/data/describe.h"

namespace velox {

void EventTrigger::describe(Describe& d) {
    d.field("pointerDown", &EventTrigger::pointerDown);
    d.field("pointerUp", &EventTrigger::pointerUp);
    d.field("pointerEnter", &EventTrigger::pointerEnter);
    d.field("pointerExit", &EventTrigger::pointerExit);
    d.field("select", &EventTrigger::select);
    d.field("deselect", &EventTrigger::deselect);
}

void EventTrigger::addListener(UiEvent event, Listener listener) { m_listeners.emplace_back(event, std::move(listener)); }

void EventTrigger::fire(UiEvent event, const PointerEvent& pointer) {
    const std::vector<Binding>* list = nullptr;
    switch (event) {
    case UiEvent::PointerDown: list = &pointerDown; break;
    case UiEvent::PointerUp: list = &pointerUp; break;
    case UiEvent::PointerEnter: list = &pointerEnter; break;
    case UiEvent::PointerExit: list = &pointerExit; break;
    case UiEvent::Select: list = &select; break;
    case UiEvent::Deselect: list = &deselect; break;
    }
    // A copy, so a binding that edits this list cannot disturb the loop.
    const std::vector<Binding> bindings = *list;
    for (const Binding& b : bindings) b.invoke();
    // Copied after the bindings have run: a listener added by a binding still hears this event,
    // while one added by another listener waits for the next.
    const auto listeners = m_listeners;
    for (const auto& [e, l] : listeners)
        if (e == event) l(pointer);
}

} // namespace velox
