/*
 * Checks the key bindings that starting a race writes to an empty preference store, once from an
 * asset and once from the built-in table. A key is built from the player (1 or 2), the device (Pad
 * or Desktop) and an action word. The asset holds one entry per player, counted from 0, with nine
 * strings per device.
 */
#include "race/race_fixture.h"

#include "input/default_inputs_values.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace velox::test {
namespace {

// With the designer's asset the race manager copies it, except the keys that are
// always written empty: both "Other" keys and the keyboard's pad-only actions.
TEST(GameManagerBindings, AssetDefaultsSkipTheKeysThatAreAlwaysEmpty) {
    RaceFixture f;
    auto asset = std::make_shared<DefaultInputsValues>();
    for (int p = 0; p < 2; ++p) {
        _ListOfInputs inputs;
        for (int slot = 0; slot < 9; ++slot) {
            // The value names its own source: "D13" is desktop, player index 1, slot 3. A mixed-up
            // player, device or slot therefore shows in the failure.
            inputs.Desktop.push_back(fmt::format("D{}{}", p, slot));
            inputs.Gamepad.push_back(fmt::format("G{}{}", p, slot));
        }
        asset->ListOfInputs.push_back(inputs);
    }
    // Set before the start, because the bindings are written during it.
    f.manager->defaultInputsValues = asset;
    f.choose("Arcade", 1);
    f.start();
    // The order matters: a word's place is its slot in the asset's lists, so "Break" is slot 3.
    const char* words[9] = {"Left", "Right", "Acceleration", "Break", "Other", "Respawn", "Validate", "Back", "Pause"};
    for (int player = 1; player <= 2; ++player)
        for (int slot = 0; slot < 9; ++slot) {
            const std::string pad = "PP_" + std::to_string(player) + "_Pad_" + words[slot];
            const std::string desk = "PP_" + std::to_string(player) + "_Desktop_" + words[slot];
            const std::string padValue = fmt::format("G{}{}", player - 1, slot);
            const std::string deskValue = fmt::format("D{}{}", player - 1, slot);
            // The fallback "absent" tells a key written empty from a key never written.
            EXPECT_EQ(f.prefs->getString(pad, "absent"), slot == 4 ? std::string() : padValue) << pad;
            EXPECT_EQ(f.prefs->getString(desk, "absent"), slot == 4 || slot >= 6 ? std::string() : deskValue) << desk;
        }
}

TEST(GameManagerBindings, BuiltInTableForBothPlayers) {
    RaceFixture f;
    f.start();
    struct Expect {
        const char* key;
        const char* value;
    };
    const Expect table[] = {
        {"PP_1_Pad_Left", "Joystick1Axis1"},   {"PP_1_Pad_Right", "Joystick1Axis1"},
        {"PP_1_Pad_Acceleration", "Joystick1Axis6"}, {"PP_1_Pad_Break", "Joystick1Axis5"},
        {"PP_1_Pad_Other", ""},                {"PP_1_Pad_Respawn", "Joystick1Button19"},
        {"PP_1_Pad_Validate", "Joystick1Button16"}, {"PP_1_Pad_Back", "Joystick1Button17"},
        {"PP_1_Desktop_Right", "RightArrow"},  {"PP_1_Desktop_Acceleration", "UpArrow"},
        {"PP_1_Desktop_Break", "DownArrow"},   {"PP_1_Desktop_Respawn", "H"},
        {"PP_1_Desktop_Validate", ""},         {"PP_2_Pad_Pause", "Joystick2Button9"},
        {"PP_2_Desktop_Left", "S"},            {"PP_2_Desktop_Right", "F"},
        {"PP_2_Desktop_Acceleration", "E"},    {"PP_2_Desktop_Break", "D"},
    };
    // No asset is assigned in this test, so the values come from the built-in table.
    for (const Expect& e : table) EXPECT_EQ(f.prefs->getString(e.key, "absent"), e.value) << e.key;
}

} // namespace
} // namespace velox::test
