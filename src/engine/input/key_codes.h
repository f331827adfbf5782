#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velox {

/// A key code: a keyboard key, a mouse button or a pad button, as the game stores it in
/// its bindings. Codes and their names are fixed (see key_codes.cpp for the table).
using KeyCode = int;

namespace Key {
constexpr KeyCode None = 0;
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode Return = 13;
constexpr KeyCode Escape = 27;
constexpr KeyCode Space = 32;
constexpr KeyCode Alpha0 = 48;
constexpr KeyCode A = 97;
constexpr KeyCode P = 112;
constexpr KeyCode Z = 122;
constexpr KeyCode Delete = 127;
constexpr KeyCode Keypad0 = 256;
constexpr KeyCode KeypadEnter = 271;
constexpr KeyCode UpArrow = 273;
constexpr KeyCode DownArrow = 274;
constexpr KeyCode RightArrow = 275;
constexpr KeyCode LeftArrow = 276;
constexpr KeyCode F1 = 282;
constexpr KeyCode Mouse0 = 323;
constexpr KeyCode Mouse6 = 329;
/// "JoystickButton" + b: button b on any pad.
constexpr KeyCode JoystickButton0 = 330;
/// "Joystick" + n + "Button" + b: button b of pad n (1–8).
constexpr KeyCode Joystick1Button0 = 350;
} // namespace Key

/// Highest code in the table; every code lies in 0..kMaxKeyCode.
constexpr KeyCode kMaxKeyCode = 509;
/// Pads and buttons that have their own key codes.
constexpr int kPadsWithKeyCodes = 8;
constexpr int kPadButtonCount = 20;

/// The code of button `button` (0–19) of pad `pad` (1–8), or Key::None out of range.
constexpr KeyCode padButtonKeyCode(int pad, int button) {
    if (pad < 1 || pad > kPadsWithKeyCodes || button < 0 || button >= kPadButtonCount) return Key::None;
    return Key::Joystick1Button0 + kPadButtonCount * (pad - 1) + button;
}
/// The code of button `button` on any pad, or Key::None out of range.
constexpr KeyCode anyPadButtonKeyCode(int button) {
    return button < 0 || button >= kPadButtonCount ? Key::None : Key::JoystickButton0 + button;
}
constexpr bool isMouseKeyCode(KeyCode code) { return code >= Key::Mouse0 && code <= Key::Mouse6; }
constexpr bool isPadKeyCode(KeyCode code) { return code >= Key::JoystickButton0 && code <= kMaxKeyCode; }

/// Every code that has a name, in ascending order: the order of every first-code scan.
std::span<const KeyCode> allKeyCodes();
/// The stored name of a code ("LeftArrow"); "" for a number that is not a key code.
/// Codes 309 and 310 are written "RightCommand" and "LeftCommand".
const std::string& keyCodeName(KeyCode code);
/// The other names a code answers to when decoding ("RightApple", "LeftApple"); may be empty.
std::span<const std::string> keyCodeAliases(KeyCode code);
/// The first code, in ascending order, with this exact name (aliases included); Key::None
/// when nothing matches, the empty string and names in another letter case included.
KeyCode keyCodeFromName(std::string_view name);

/// First-code scan: the first code in ascending order for which `test(code)` holds, or
/// Key::None.
template <typename Test>
KeyCode firstKeyCodeWhere(Test&& test) {
    for (KeyCode code : allKeyCodes())
        if (code != Key::None && test(code)) return code;
    return Key::None;
}

} // namespace velox
