#include "engine/ui/button.h"

#include "engine/data/describe.h"

namespace velox {

void Button::describe(Describe& d) {
    describeSelectable(d);
    d.field("onClick", &Button::onClick);
}

void Button::invokeClick() {
    // Copies: a binding may change this button's lists (or destroy it at the frame's end).
    const std::vector<Binding> bindings = onClick;
    for (const Binding& b : bindings) b.invoke();
    const auto listeners = m_listeners;
    for (const auto& l : listeners) l();
}

} // namespace velox
