/*
 * Holds the one table that ties key code numbers to names and answers lookups in both directions.
 * names is indexed by code, codes lists the named ones in ascending order, and byName is the
 * reverse map with two extra aliases. The public functions share a static table that the first
 * call builds and nothing changes afterwards, so the spans and references they return stay valid
 * for as long as the table lives.
 */
#include "engine/input/key_codes.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace velox {
namespace {

struct KeyTable {
    std::array<std::string, kMaxKeyCode + 1> names;
    std::vector<KeyCode> codes;
    std::string aliases309[1] = {"RightApple"};
    std::string aliases310[1] = {"LeftApple"};
    std::unordered_map<std::string, KeyCode> byName;

    void set(KeyCode code, std::string name) { names[static_cast<std::size_t>(code)] = std::move(name); }
    // Names consecutive codes: run(8, {"Backspace", "Tab"}) fills 8 and 9.
    void run(KeyCode first, std::initializer_list<const char*> list) {
        KeyCode c = first;
        for (const char* n : list) set(c++, n);
    }

    KeyTable() {
        set(0, "None");
        run(8, {"Backspace", "Tab"});
        run(12, {"Clear", "Return"});
        set(19, "Pause");
        set(27, "Escape");
        set(32, "Space");
        run(33, {"Exclaim", "DoubleQuote", "Hash", "Dollar", "Percent", "Ampersand", "Quote", "LeftParen", "RightParen",
                 "Asterisk", "Plus", "Comma", "Minus", "Period", "Slash"});
        for (int d = 0; d <= 9; ++d) set(48 + d, fmt::format("Alpha{}", d));
        run(58, {"Colon", "Semicolon", "Less", "Equals", "Greater", "Question", "At"});
        run(91, {"LeftBracket", "Backslash", "RightBracket", "Caret", "Underscore", "BackQuote"});
        // Letter codes are those of lower-case ASCII, but the names are upper case: 97 is "A".
        for (int l = 0; l < 26; ++l) set(97 + l, std::string(1, static_cast<char>('A' + l)));
        run(123, {"LeftCurlyBracket", "Pipe", "RightCurlyBracket", "Tilde", "Delete"});
        for (int d = 0; d <= 9; ++d) set(256 + d, fmt::format("Keypad{}", d));
        run(266, {"KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter", "KeypadEquals"});
        run(273, {"UpArrow", "DownArrow", "RightArrow", "LeftArrow"});
        run(277, {"Insert", "Home", "End", "PageUp", "PageDown"});
        for (int f = 1; f <= 15; ++f) set(281 + f, fmt::format("F{}", f));
        // The place in the list decides the code, so inserting a name shifts the rest.
        // RightCommand, the tenth, must land on 309 and LeftCommand on 310, where the aliases are
        // attached.
        run(300, {"Numlock", "CapsLock", "ScrollLock", "RightShift", "LeftShift", "RightControl", "LeftControl", "RightAlt",
                  "LeftAlt", "RightCommand", "LeftCommand", "LeftWindows", "RightWindows", "AltGr"});
        run(315, {"Help", "Print", "SysReq", "Break", "Menu"});
        for (int m = 0; m <= 6; ++m) set(Key::Mouse0 + m, fmt::format("Mouse{}", m));
        for (int b = 0; b < kPadButtonCount; ++b) set(anyPadButtonKeyCode(b), fmt::format("JoystickButton{}", b));
        // The last one, pad 8 button 19, is 350 + 20 * 7 + 19 = 509, exactly kMaxKeyCode and the
        // last slot of names.
        for (int n = 1; n <= kPadsWithKeyCodes; ++n)
            for (int b = 0; b < kPadButtonCount; ++b)
                set(padButtonKeyCode(n, b), fmt::format("Joystick{}Button{}", n, b));

        // Must come after all names are set; unnamed numbers such as 1 to 7 get into neither codes
        // nor byName.
        for (KeyCode c = 0; c <= kMaxKeyCode; ++c) {
            const std::string& n = names[static_cast<std::size_t>(c)];
            if (n.empty()) continue;
            codes.push_back(c);
            byName.emplace(n, c); // ascending order: the first code with a name keeps it
            if (c == 309) byName.emplace(aliases309[0], c);
            if (c == 310) byName.emplace(aliases310[0], c);
        }
    }
};

const KeyTable& table() {
    static const KeyTable t;
    return t;
}

} // namespace

std::span<const KeyCode> allKeyCodes() { return table().codes; }

const std::string& keyCodeName(KeyCode code) {
    // Gives the out-of-range case something to refer to after the return.
    static const std::string kNone;
    if (code < 0 || code > kMaxKeyCode) return kNone;
    return table().names[static_cast<std::size_t>(code)];
}

std::span<const std::string> keyCodeAliases(KeyCode code) {
    if (code == 309) return table().aliases309;
    if (code == 310) return table().aliases310;
    return {};
}

KeyCode keyCodeFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    const auto& map = table().byName;
    auto it = map.find(std::string(name));
    // The name "None" also maps to code 0, so the result does not tell it from a miss.
    return it == map.end() ? Key::None : it->second;
}

} // namespace velox
