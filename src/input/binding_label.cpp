/*
 * Turns a stored binding string into the text a player reads. BindingLabel lets the pad-name
 * parser classify the string first and looks pad inputs up in the two name tables; what the parser
 * calls invalid is tried as a key name and spaced out by keyWords. A string that neither
 * recognises comes back unchanged, so an unknown entry still shows.
 */
#include "input/binding_label.h"

#include "engine/input/key_codes.h"
#include "engine/input/pad_input_name.h"
#include "engine/input/pad_layout.h"

#include <cctype>

namespace {

// What each axis and button is on a pad, in the game's pad layout.
const char* const kAxisNames[velox::PadAxis::Count + 1] = {
    "", "Left stick X", "Left stick Y", "Right stick X", "Right stick Y", "Left trigger",
    "Right trigger", "D-pad X", "D-pad Y", "Axis 9", "Axis 10"};
// Indexed from 0, while the axis table starts at 1 behind a blank entry. The order must follow the
// pad layout's button indexes: index 16 is "A / Cross".
const char* const kButtonNames[velox::PadButton::Count] = {
    "D-pad up", "D-pad down", "D-pad left", "D-pad right", "Left shoulder", "Right shoulder",
    "Left trigger", "Right trigger", "Back", "Start", "Left stick click", "Right stick click",
    "Guide", "Share", "Paddle 1", "Paddle 2", "A / Cross", "B / Circle", "X / Square", "Y / Triangle"};

// The cast matters: the <cctype> functions are undefined for negative char values.
bool upper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool lower(char c) { return std::islower(static_cast<unsigned char>(c)) != 0; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/// "LeftArrow" → "Left Arrow", "Keypad5" → "Keypad 5", "F12" stays.
std::string keyWords(const std::string& name) {
    if (name.size() == 6 && name.rfind("Alpha", 0) == 0 && digit(name[5])) return name.substr(5);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Only a lower-case letter before the capital or digit earns a space, so "F12" stays
        // whole.
        if (i > 0 && lower(name[i - 1]) && (upper(c) || digit(c))) out += ' ';
        out += c;
    }
    return out;
}

} // namespace

std::string BindingLabel(const std::string& stored, int player) {
    if (stored.empty()) return "-";
    const velox::PadInputName pad = velox::PadInputName::parse(stored);
    switch (pad.kind) {
    case velox::PadInputName::Kind::Axis:
    case velox::PadInputName::Kind::Button: {
        const bool axis = pad.kind == velox::PadInputName::Kind::Axis;
        const bool known = axis ? pad.index >= 1 && pad.index <= velox::PadAxis::Count
                                : pad.index >= 0 && pad.index < velox::PadButton::Count;
        std::string what = !known ? stored : axis ? kAxisNames[pad.index] : kButtonNames[pad.index];
        // The suffix needs a known input, since an unknown one already shows its full stored name.
        if (known && pad.pad != player) what += " (pad " + std::to_string(pad.pad) + ")";
        return what;
    }
    case velox::PadInputName::Kind::AnyPadButton:
        if (pad.index >= 0 && pad.index < velox::PadButton::Count) return std::string(kButtonNames[pad.index]) + " (any pad)";
        return stored;
    case velox::PadInputName::Kind::Invalid: break;
    }
    return velox::keyCodeFromName(stored) != velox::Key::None ? keyWords(stored) : stored;
}
