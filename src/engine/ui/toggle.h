#pragma once

#include "engine/data/binding.h"
#include "engine/ui/selectable.h"

#include <vector>

namespace velox {

class Graphic;

/// An on/off switch. A click or submit flips it and runs `onValueChanged` with the new
/// state as the event value. Setting it from code (`setIsOn`) changes the state and its
/// check mark but runs no bindings. `graphic` (the check mark) is shown only while on.
class Toggle : public Selectable {
    VELOX_COMPONENT(Toggle)
public:
    bool isOn = true;
    std::vector<Binding> onValueChanged;
    Graphic* graphic = nullptr;

    /// Quietly sets the state (no bindings run).
    void setIsOn(bool on);
    /// Sets the state as the player would: bindings run when it changes.
    void setIsOnAndNotify(bool on);

    void handleClick() override { setIsOnAndNotify(!isOn); }
    void handleSubmit() override { setIsOnAndNotify(!isOn); }

    void forgetObject(Object& o) override;

protected:
    void onEnterWorld() override;

private:
    void showGraphic();
};

} // namespace velox
