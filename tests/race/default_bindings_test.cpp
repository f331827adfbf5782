// When the race scene writes the default bindings, and what it writes: all 36 binding
// keys at once, only when the marker key "PP_1_Desktop_Left" is missing.

#include "race/race_fixture.h"

#include "input/default_bindings.h"
#include "input/default_inputs_values.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velox::test {
namespace {

std::set<std::string> bindingKeysIn(const PreferenceStore& store) {
    std::set<std::string> keys;
    for (const auto& [key, value] : store.values())
        if (key.rfind("PP_", 0) == 0) keys.insert(key);
    return keys;
}

// A fresh installation: the first race scene writes every player × device × action
// key, all strings, each with its built-in value, and nothing else under "PP_".
TEST(DefaultBindings, FreshStoreGetsAll36BuiltInValues) {
    struct Row {
        const char* action;
        const char* pad1;
        const char* keyboard1;
        const char* pad2;
        const char* keyboard2;
    };
    // Steering sits on one stick axis: both directions name the same axis.
    const Row table[] = {
        {"Left", "Joystick1Axis1", "LeftArrow", "Joystick2Axis1", "S"},
        {"Right", "Joystick1Axis1", "RightArrow", "Joystick2Axis1", "F"},
        {"Acceleration", "Joystick1Axis6", "UpArrow", "Joystick2Axis6", "E"},
        {"Break", "Joystick1Axis5", "DownArrow", "Joystick2Axis5", "D"},
        {"Other", "", "", "", ""},
        {"Respawn", "Joystick1Button19", "H", "Joystick2Button19", "C"},
        {"Validate", "Joystick1Button16", "", "Joystick2Button16", ""},
        {"Back", "Joystick1Button17", "", "Joystick2Button17", ""},
        {"Pause", "Joystick1Button9", "", "Joystick2Button9", ""},
    };
    RaceFixture f;
    f.start();
    std::set<std::string> expectedKeys;
    for (const Row& row : table) {
        const std::pair<std::string, const char*> cells[] = {
            {std::string("PP_1_Pad_") + row.action, row.pad1},
            {std::string("PP_1_Desktop_") + row.action, row.keyboard1},
            {std::string("PP_2_Pad_") + row.action, row.pad2},
            {std::string("PP_2_Desktop_") + row.action, row.keyboard2},
        };
        for (const auto& [key, value] : cells) {
            expectedKeys.insert(key);
            const auto stored = f.prefs->values().find(key);
            ASSERT_NE(stored, f.prefs->values().end()) << key;
            ASSERT_TRUE(std::holds_alternative<std::string>(stored->second)) << key;
            EXPECT_EQ(std::get<std::string>(stored->second), value) << key;
        }
    }
    EXPECT_EQ(bindingKeysIn(*f.prefs), expectedKeys);
}

// Only the marker is tested. Deleting it brings every default back, the player's own
// remapping of other keys included; keeping it keeps everything as it is.
TEST(DefaultBindings, OnlyTheMarkerDecidesWhetherDefaultsAreWritten) {
    struct Case {
        const char* name;
        bool deleteMarker;
    };
    for (const Case& c : {Case{"marker deleted", true}, Case{"marker kept", false}}) {
        RaceFixture f;
        WriteBuiltInDefaultBindings(*f.prefs);
        f.prefs->setString("PP_1_Desktop_Right", "D");
        f.prefs->setString("PP_2_Pad_Break", "Joystick2Button3");
        f.prefs->setString("PP_1_Pad_Other", "Joystick1Button2");
        f.prefs->deleteKey("PP_2_Desktop_Respawn");
        if (c.deleteMarker) f.prefs->deleteKey("PP_1_Desktop_Left");
        else f.prefs->setString("PP_1_Desktop_Left", "Q");
        f.start();
        if (c.deleteMarker) {
            EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Left"), "LeftArrow") << c.name;
            EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Right"), "RightArrow") << c.name;
            EXPECT_EQ(f.prefs->getString("PP_2_Pad_Break"), "Joystick2Axis5") << c.name;
            EXPECT_EQ(f.prefs->getString("PP_1_Pad_Other", "absent"), "") << c.name;
            EXPECT_EQ(f.prefs->getString("PP_2_Desktop_Respawn", "absent"), "C") << c.name;
            EXPECT_EQ(bindingKeysIn(*f.prefs).size(), 36u) << c.name;
        } else {
            EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Left"), "Q") << c.name;
            EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Right"), "D") << c.name;
            EXPECT_EQ(f.prefs->getString("PP_2_Pad_Break"), "Joystick2Button3") << c.name;
            EXPECT_EQ(f.prefs->getString("PP_1_Pad_Other"), "Joystick1Button2") << c.name;
            EXPECT_FALSE(f.prefs->hasKey("PP_2_Desktop_Respawn")) << c.name; // not repaired
        }
    }
}

// A store holding the marker alone counts as set up: nothing is added, and every other
// binding reads as no binding.
TEST(DefaultBindings, MarkerAloneCountsAsInitialised) {
    RaceFixture f;
    f.prefs->setString("PP_1_Desktop_Left", "LeftArrow");
    f.start();
    EXPECT_EQ(bindingKeysIn(*f.prefs), std::set<std::string>{"PP_1_Desktop_Left"});
    EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Right"), "");
}

// The designer's asset: a player or list it lacks gives empty bindings rather than a
// fault, and the keys that are always empty stay empty even when the asset fills them.
TEST(DefaultBindings, ShortAssetWritesEmptyBindingsForWhatItLacks) {
    RaceFixture f;
    auto asset = std::make_shared<DefaultInputsValues>();
    _ListOfInputs p1;
    p1.Desktop = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    p1.Gamepad = {"Joystick1Axis2", "Joystick1Axis2"}; // only Left and Right
    asset->ListOfInputs.push_back(p1);                 // no player 2 at all
    f.manager->defaultInputsValues = asset;
    f.start();
    EXPECT_EQ(bindingKeysIn(*f.prefs).size(), 36u);
    EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Left"), "A");
    EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Respawn"), "F");
    EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Other", "absent"), "");
    EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Pause", "absent"), "");
    EXPECT_EQ(f.prefs->getString("PP_1_Pad_Right"), "Joystick1Axis2");
    EXPECT_EQ(f.prefs->getString("PP_1_Pad_Acceleration", "absent"), "");
    EXPECT_EQ(f.prefs->getString("PP_2_Desktop_Left", "absent"), "");
    EXPECT_EQ(f.prefs->getString("PP_2_Pad_Pause", "absent"), "");
}

} // namespace
} // namespace velox::test
