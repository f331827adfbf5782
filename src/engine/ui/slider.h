#pragma once

#include "engine/data/binding.h"
#include "engine/ui/selectable.h"

#include <string>
#include <vector>

namespace velox {

class RectTransform;

/// A value between `minValue` and `maxValue` (whole numbers only if `wholeNumbers`),
/// chosen by pressing or dragging along it, or by left/right (up/down for a vertical
/// one) while selected: a tenth of the range per step, or 1 for whole numbers. A change
/// made by the player runs `onValueChanged` with the new value; setting it from code
/// (`setValue`) runs no bindings. `fillRect` stretches from the start to the value and
/// `handleRect` sits at it. `direction`: "LeftToRight", "RightToLeft", "BottomToTop",
/// "TopToBottom".
class Slider : public Selectable {
    VELOX_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    std::string direction = "LeftToRight";
    std::vector<Binding> onValueChanged;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;

    /// Quietly sets the value (clamped; rounded for whole numbers). No bindings run.
    void setValue(float v);
    /// Sets the value as the player would: bindings run when it changes.
    void setValueAndNotify(float v);
    /// Where the value lies in the range, 0..1.
    float normalizedValue() const;

    bool handleMove(MoveDirection dir) override;
    void handlePointerDown(glm::vec2 screen) override { handleDrag(screen); }
    void handleDrag(glm::vec2 screen) override;

    void forgetObject(Object& o) override;

protected:
    void onEnterWorld() override;

private:
    float clampValue(float v) const;
    bool vertical() const { return direction == "BottomToTop" || direction == "TopToBottom"; }
    bool reversed() const { return direction == "RightToLeft" || direction == "TopToBottom"; }
    void updateVisuals();
};

} // namespace velox
