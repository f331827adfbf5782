/*
 * Parses a pad input name from left to right, each helper cutting its piece off the front of the
 * view; the result stays Invalid unless the whole text fits one of the forms.
 */
#include "engine/input/pad_input_name.h"

#include "engine/input/pad_layout.h"

namespace velox {
namespace {

/// Reads a decimal at the front of `s` (no sign, no leading zero unless it is "0").
bool takeNumber(std::string_view& s, int& out) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    // Four digits at most keep the sum well inside an int; "0" passes, "05" and "12345" do not.
    if (n == 0 || n > 4 || (n > 1 && s[0] == '0')) return false;
    out = 0;
    for (std::size_t i = 0; i < n; ++i) out = out * 10 + (s[i] - '0');
    s.remove_prefix(n);
    return true;
}

bool takeWord(std::string_view& s, std::string_view word) {
    if (!s.starts_with(word)) return false;
    s.remove_prefix(word.size());
    return true;
}

} // namespace

PadInputName PadInputName::parse(std::string_view s) {
    PadInputName out;
    if (!takeWord(s, "Joystick")) return out;
    int a = 0, b = 0;
    // "JoystickButton3" has no pad number, so this form is tried before one is read.
    if (takeWord(s, "Button")) {
        if (takeNumber(s, b) && s.empty() && b < PadButton::Count) out = {Kind::AnyPadButton, 0, b};
        return out;
    }
    // Pads have no upper limit here: "Joystick12Button3" is valid although only pads 1 to 8 have
    // key codes.
    if (!takeNumber(s, a) || a < 1) return out;
    if (takeWord(s, "Axis")) {
        if (takeNumber(s, b) && s.empty() && b >= 1 && b <= PadAxis::Count) out = {Kind::Axis, a, b};
    } else if (takeWord(s, "Button")) {
        if (takeNumber(s, b) && s.empty() && b < PadButton::Count) out = {Kind::Button, a, b};
    }
    return out;
}

} // namespace velox
