/*
 * Keeps a number within its range and mirrors it in the anchors of the fill and handle rectangles.
 * Drags and navigation moves are turned into a candidate value for `setValueAndNotify`, which goes
 * through `setValue` for limiting and redrawing and then runs the bindings on a real change. Code
 * that calls `setValue` directly takes the same path without the bindings.
 */
#include "engine/ui/slider.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace velox {

void Slider::describe(Describe& d) {
    describeSelectable(d);
    d.field("minValue", &Slider::minValue);
    d.field("maxValue", &Slider::maxValue);
    d.field("wholeNumbers", &Slider::wholeNumbers);
    d.field("value", &Slider::value);
    d.field("direction", &Slider::direction);
    d.field("onValueChanged", &Slider::onValueChanged);
    d.field("fillRect", &Slider::fillRect);
    d.field("handleRect", &Slider::handleRect);
}

float Slider::clampValue(float v) const {
    // `std::clamp` needs its bounds in order, so a range given backwards is sorted first. NaN and
    // infinities become the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    value = clampValue(v);
    updateVisuals();
}

void Slider::setValueAndNotify(float v) {
    const float before = value;
    setValue(v);
    // Compares the stored value, after limiting and rounding, so pushing against the end of the
    // range runs nothing.
    if (value == before) return;
    // Iterates over a copy, since a binding may change `onValueChanged` while it runs.
    const std::vector<Binding> bindings = onValueChanged;
    for (const Binding& b : bindings) b.invoke(OpArg(value));
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

bool Slider::handleMove(MoveDirection dir) {
    const bool along = vertical() ? (dir == MoveDirection::Up || dir == MoveDirection::Down)
                                  : (dir == MoveDirection::Left || dir == MoveDirection::Right);
    if (!along) return false;
    // Reversal flips the sense of the move: for "RightToLeft", Left gives false != true, an
    // increase.
    const bool increase = (dir == MoveDirection::Right || dir == MoveDirection::Up) != reversed();
    const float step = wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f;
    setValueAndNotify(value + (increase ? step : -step));
    return true;
}

void Slider::handleDrag(glm::vec2 screen) {
    const RectTransform* area = object().getComponent<RectTransform>();
    // The fill's parent is preferred as the track, because the fill's anchors are fractions of
    // that parent; the slider's own rectangle is the fallback.
    if (fillRect && fillRect->object().transform().parent())
        if (auto* p = fillRect->object().transform().parent()->object().getComponent<RectTransform>()) area = p;
    if (!area) return;
    const glm::vec2 n = area->screenToNormalized(screen);
    float t = std::clamp(vertical() ? n.y : n.x, 0.f, 1.f);
    if (reversed()) t = 1.f - t;
    setValueAndNotify(minValue + (maxValue - minValue) * t);
}

// Anchors across the slider are stretched to 0..1 and those along it follow the value. At 3 in a
// range of 0..10, "LeftToRight" fills 0..0.3 with the handle at 0.3, and "RightToLeft" fills
// 0.7..1 with the handle at 0.7.
void Slider::updateVisuals() {
    const float t = normalizedValue();
    auto place = [&](RectTransform* r, bool fill) {
        if (!r) return;
        const int axis = vertical() ? 1 : 0;
        glm::vec2 lo = r->anchorMin, hi = r->anchorMax;
        lo[1 - axis] = 0.f;
        hi[1 - axis] = 1.f;
        if (fill) {
            lo[axis] = reversed() ? 1.f - t : 0.f;
            hi[axis] = reversed() ? 1.f : t;
        } else {
            lo[axis] = hi[axis] = reversed() ? 1.f - t : t;
        }
        r->anchorMin = lo;
        r->anchorMax = hi;
    };
    place(fillRect, true);
    place(handleRect, false);
}

void Slider::onEnterWorld() {
    Selectable::onEnterWorld();
    // Brings a value set directly in the field into range and places the rectangles, without
    // running bindings.
    setValue(value);
}

void Slider::forgetObject(Object& o) {
    Selectable::forgetObject(o);
    if (fillRect && &fillRect->object() == &o) fillRect = nullptr;
    if (handleRect && &handleRect->object() == &o) handleRect = nullptr;
}

} // namespace velox
