/*
 * Decides whether the submit input went down this frame, from either the built-in set of keys or
 * one key looked up by name.
 */
#include "engine/ui/input_module.h"

#include "engine/data/describe.h"
#include "engine/input/input.h"

namespace velox {

void InputModule::describe(Describe& d) {
    d.field("submitInputName", &InputModule::submitInputName);
    d.field("repeatDelay", &InputModule::repeatDelay).range(0);
    d.field("repeatInterval", &InputModule::repeatInterval).range(0);
}

bool InputModule::submitPressed(const Input& input) const {
    if (submitInputName == kSubmit)
        return input.pressedThisFrame(Key::Return) || input.pressedThisFrame(Key::KeypadEnter) || input.pressedThisFrame(Key::Space);
    // Looked up on each call, so a changed name takes effect at once; Key::None never submits.
    const KeyCode code = keyCodeFromName(submitInputName);
    return code != Key::None && input.pressedThisFrame(code);
}

} // namespace velox
