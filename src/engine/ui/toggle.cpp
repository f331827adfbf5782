/*
 * Keeps an on/off state and enables or disables the check mark to match. Clicks and submits go
 * through `setIsOnAndNotify`, which relies on the quiet `setIsOn` and then runs the bindings.
 */
#include "engine/ui/toggle.h"

#include "engine/data/describe.h"
#include "engine/ui/graphic.h"

namespace velox {

void Toggle::describe(Describe& d) {
    describeSelectable(d);
    d.field("isOn", &Toggle::isOn);
    d.field("onValueChanged", &Toggle::onValueChanged);
    d.field("graphic", &Toggle::graphic);
}

void Toggle::setIsOn(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::setIsOnAndNotify(bool on) {
    if (on == isOn) return;
    setIsOn(on);
    // A copy, because a binding may change the list while it is being walked.
    const std::vector<Binding> bindings = onValueChanged;
    for (const Binding& b : bindings) b.invoke(OpArg(on));
}

void Toggle::showGraphic() {
    if (graphic) graphic->setEnabled(isOn);
}

void Toggle::onEnterWorld() {
    Selectable::onEnterWorld();
    showGraphic();
}

void Toggle::forgetObject(Object& o) {
    Selectable::forgetObject(o);
    if (graphic && &graphic->object() == &o) graphic = nullptr;
}

} // namespace velox
