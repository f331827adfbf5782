#pragma once

#include "engine/core/component.h"
#include "engine/data/binding.h"
#include "engine/input/input.h"

#include <functional>
#include <vector>

namespace velox {

enum class UiEvent { PointerDown, PointerUp, PointerEnter, PointerExit, Select, Deselect };

/// Pointer and selection events of one interface object, to bindings (from data) and to
/// listeners (from code). Pointer down goes to the first object at or above the one hit
/// that has a widget or an event trigger; pointer up goes to the object that got the
/// down, wherever the pointer is then; enter and exit follow the pointer over the hit
/// object and its parents. Select events carry the pointer that selected, if any.
class EventTrigger : public Component {
    VELOX_COMPONENT(EventTrigger)
public:
    std::vector<Binding> pointerDown;
    std::vector<Binding> pointerUp;
    std::vector<Binding> pointerEnter;
    std::vector<Binding> pointerExit;
    std::vector<Binding> select;
    std::vector<Binding> deselect;

    using Listener = std::function<void(const PointerEvent&)>;
    /// Code to run on an event, after the bindings. Not copied with the object.
    void addListener(UiEvent event, Listener listener);
    /// Runs the bindings and listeners of one event.
    void fire(UiEvent event, const PointerEvent& pointer);

private:
    std::vector<std::pair<UiEvent, Listener>> m_listeners;
};

} // namespace velox
