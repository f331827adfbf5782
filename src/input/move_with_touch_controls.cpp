/*
 * Shifts a rectangle by its offset once, at creation, if the input service reports touch controls;
 * without that service or a RectTransform nothing moves.
 */
#include "input/move_with_touch_controls.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

void MoveWithTouchControls::describe(velox::Describe& d) { d.field("offset", &MoveWithTouchControls::offset); }

void MoveWithTouchControls::onCreate() {
    const velox::Input* input = engine()->service<velox::Input>();
    if (!input || !input->touchControls()) return;
    if (auto* rt = object().getComponent<velox::RectTransform>()) rt->anchoredPosition += offset;
}
