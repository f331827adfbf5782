/*
 * Switches its own object off when created if the engine has no input service or that service
 * reports no touch controls.
 */
#include "input/show_with_touch_controls.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/input/input.h"

void ShowWithTouchControls::describe(velox::Describe&) {}

void ShowWithTouchControls::onCreate() {
    const velox::Input* input = engine()->service<velox::Input>();
    if (!input || !input->touchControls()) object().setActive(false);
}
