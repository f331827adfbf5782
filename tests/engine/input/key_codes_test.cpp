/*
 * Pins down the numbering and naming of key codes. One group of tests walks the whole list of
 * codes and checks that names and aliases decode back, while another compares exact numbers at the
 * edges of the ranges. The rest cover the arithmetic behind pad button codes, the words that names
 * may contain, and the ascending scan that picks the first matching code.
 */
#include "engine/input/key_codes.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>
#include <string>

namespace velox {
namespace {

TEST(KeyCodes, EveryNameDecodesBackToItsCode) {
    std::set<std::string> seen;
    for (KeyCode code : allKeyCodes()) {
        const std::string& name = keyCodeName(code);
        ASSERT_FALSE(name.empty()) << code;
        // A name can decode to one code only, so a shared name would leave one of the two codes
        // unreachable.
        EXPECT_TRUE(seen.insert(name).second) << "two codes share " << name;
        EXPECT_EQ(keyCodeFromName(name), code) << name;
        // Aliases need only decode to the code; they are not what keyCodeName() returns.
        for (const std::string& alias : keyCodeAliases(code)) EXPECT_EQ(keyCodeFromName(alias), code) << alias;
    }
    // 0, 7 single keys, then the ranges of the table.
    EXPECT_EQ(allKeyCodes().size(), 324u);
}

TEST(KeyCodes, TableBoundaries) {
    struct Case {
        KeyCode code;
        const char* name;
    };
    // Most rows sit at the start or end of a run of codes, where a shifted range would show first.
    // Letters run from 97 (A) to 122 (Z).
    const Case cases[] = {
        {0, "None"},          {8, "Backspace"},       {9, "Tab"},          {12, "Clear"},         {13, "Return"},
        {19, "Pause"},        {27, "Escape"},         {32, "Space"},       {33, "Exclaim"},       {34, "DoubleQuote"},
        {39, "Quote"},        {47, "Slash"},          {48, "Alpha0"},      {57, "Alpha9"},        {58, "Colon"},
        {64, "At"},           {91, "LeftBracket"},    {96, "BackQuote"},   {97, "A"},             {104, "H"},
        {112, "P"},           {122, "Z"},             {123, "LeftCurlyBracket"}, {126, "Tilde"},  {127, "Delete"},
        {256, "Keypad0"},     {265, "Keypad9"},       {266, "KeypadPeriod"}, {271, "KeypadEnter"}, {272, "KeypadEquals"},
        {273, "UpArrow"},     {274, "DownArrow"},     {275, "RightArrow"}, {276, "LeftArrow"},    {277, "Insert"},
        {281, "PageDown"},    {282, "F1"},            {296, "F15"},        {300, "Numlock"},      {303, "RightShift"},
        {308, "LeftAlt"},     {309, "RightCommand"},  {310, "LeftCommand"}, {311, "LeftWindows"}, {312, "RightWindows"},
        {313, "AltGr"},       {315, "Help"},          {318, "Break"},      {319, "Menu"},         {323, "Mouse0"},
        {329, "Mouse6"},      {330, "JoystickButton0"}, {349, "JoystickButton19"}, {350, "Joystick1Button0"},
        {369, "Joystick1Button19"}, {370, "Joystick2Button0"}, {509, "Joystick8Button19"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCodeName(c.code), c.name) << c.code;
        EXPECT_EQ(keyCodeFromName(c.name), c.code) << c.name;
    }
    // These lie between or just outside the runs, such as 128 after Delete, 255 before Keypad0 and
    // 510 after the last pad button. 65 and 90 have no name because letters use 97 to 122. An
    // unknown code yields an empty name, even when negative.
    for (KeyCode gap : {1, 7, 10, 14, 65, 90, 128, 255, 297, 299, 314, 320, 322, 510, -1})
        EXPECT_EQ(keyCodeName(gap), "") << gap;
}

TEST(KeyCodes, PadButtonCodesFollowThePadAndButton) {
    for (int n = 1; n <= 8; ++n)
        for (int b = 0; b < 20; ++b) {
            const KeyCode code = padButtonKeyCode(n, b);
            // Pads count from 1 and buttons from 0, with twenty codes to a pad: pad 2, button 3 is
            // 350 + 20 + 3 = 373.
            EXPECT_EQ(code, 350 + 20 * (n - 1) + b);
            EXPECT_EQ(keyCodeName(code), fmt::format("Joystick{}Button{}", n, b));
        }
    EXPECT_EQ(padButtonKeyCode(9, 0), Key::None);
    // Without a range check this would come out as 370, which is Joystick2Button0, so a bad button
    // number would pass for a button of the next pad.
    EXPECT_EQ(padButtonKeyCode(1, 20), Key::None);
    EXPECT_EQ(anyPadButtonKeyCode(19), 349);
}

TEST(KeyCodes, CommandKeysAnswerToBothNamesAndAreWrittenOneWay) {
    EXPECT_EQ(keyCodeFromName("RightApple"), 309);
    EXPECT_EQ(keyCodeFromName("RightCommand"), 309);
    EXPECT_EQ(keyCodeFromName("LeftApple"), 310);
    EXPECT_EQ(keyCodeFromName("LeftCommand"), 310);
    // Decoding accepts either spelling, but writing gives only the Command one, so a name that was
    // read as RightApple comes back as RightCommand.
    EXPECT_EQ(keyCodeName(309), "RightCommand");
    EXPECT_EQ(keyCodeName(310), "LeftCommand");
}

// Other parts tell pad buttons and mouse buttons apart by these words in the names.
TEST(KeyCodes, OnlyPadButtonNamesSayButtonAndJoystickOnlyMouseNamesSayMouse) {
    for (KeyCode code : allKeyCodes()) {
        // Aliases are held to the same wording as the main names, because either may turn up where
        // names are compared.
        std::vector<std::string> names{keyCodeName(code)};
        for (const std::string& a : keyCodeAliases(code)) names.push_back(a);
        for (const std::string& n : names) {
            const bool pad = code >= 330 && code <= 509;
            EXPECT_EQ(n.find("Button") != std::string::npos, pad) << n;
            EXPECT_EQ(n.find("Mouse") != std::string::npos, code >= 323 && code <= 329) << n;
            if (pad) {
                EXPECT_NE(n.find("Joystick"), std::string::npos) << n;
            }
        }
    }
}

TEST(KeyCodes, DecodingIsExact) {
    EXPECT_EQ(keyCodeFromName("LeftArrow"), 276);
    // Wrong case, a space at either end, an empty text and the mere beginning of a name must all
    // fail; no trimming or nearest match is allowed.
    for (const char* other : {"leftarrow", "LEFTARROW", "Leftarrow", " LeftArrow", "LeftArrow ", "", "Left", "joystick1button0"})
        EXPECT_EQ(keyCodeFromName(other), Key::None) << '"' << other << '"';
}

TEST(KeyCodes, FirstCodeScanGoesInAscendingOrder) {
    std::vector<KeyCode> visited;
    // A predicate that never matches makes the scan run over all its codes, which records the full
    // visiting order.
    firstKeyCodeWhere([&](KeyCode c) {
        visited.push_back(c);
        return false;
    });
    ASSERT_FALSE(visited.empty());
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    EXPECT_EQ(visited.front(), 8) << "the empty code is never reported";
    // The predicate names 300 first, but 97 is reached first in the scan and ends it.
    EXPECT_EQ(firstKeyCodeWhere([](KeyCode c) { return c == 300 || c == 97 || c == 400; }), 97);
    EXPECT_EQ(firstKeyCodeWhere([](KeyCode) { return false; }), Key::None);
}

} // namespace
} // namespace velox
