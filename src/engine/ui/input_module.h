#pragma once

#include "engine/core/component.h"

#include <string>

namespace velox {

class Input;

/// How the event system on the same object reads the devices. Moving the selection:
/// the arrow keys, and the left stick and d-pad of any pad (from half travel); a held
/// direction repeats after `repeatDelay` seconds every `repeatInterval` seconds.
/// Submit: `submitInputName`, either "Submit" (Return, keypad Enter or Space), or any
/// key-code name ("Space", "Joystick1Button16"), or "" for none.
class InputModule : public Component {
    VELOX_COMPONENT(InputModule)
public:
    static constexpr const char* kSubmit = "Submit";

    std::string submitInputName = kSubmit;
    float repeatDelay = 0.5f;
    float repeatInterval = 0.1f;

    const std::string& submitInput() const { return submitInputName; }
    void setSubmitInputName(std::string name) { submitInputName = std::move(name); }
    /// The submit input went down this frame.
    bool submitPressed(const Input& input) const;
};

} // namespace velox
