#pragma once

#include <string_view>

namespace velox {

/// A pad input name taken apart: "Joystick" + n + "Axis" + a, "Joystick" + n + "Button" + b
/// or "JoystickButton" + b (button b of any pad). Numbers are plain decimals without
/// leading zeros; axes run 1–10, buttons 0–19, pads from 1.
struct PadInputName {
    enum class Kind { Invalid, Axis, Button, AnyPadButton };
    Kind kind = Kind::Invalid;
    int pad = 0;   ///< 1-based; 0 for AnyPadButton
    int index = 0; ///< axis 1–10 or button 0–19

    static PadInputName parse(std::string_view name);
    bool valid() const { return kind != Kind::Invalid; }
};

} // namespace velox
