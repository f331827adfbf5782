#pragma once

#include "engine/data/binding.h"
#include "engine/ui/selectable.h"

#include <functional>
#include <vector>

namespace velox {

/// A push button: a click (pointer down and up on it, or submit while it is selected)
/// runs its `onClick` bindings in order, then the listeners added from code.
class Button : public Selectable {
    VELOX_COMPONENT(Button)
public:
    std::vector<Binding> onClick;

    /// Runs the click now, as if pressed (whether or not the button can be used).
    void invokeClick();
    /// Code to run on every click, after the bindings. Not copied with the object.
    void addClickListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

    void handleClick() override { invokeClick(); }
    void handleSubmit() override { invokeClick(); }

private:
    std::vector<std::function<void()>> m_listeners;
};

} // namespace velox
