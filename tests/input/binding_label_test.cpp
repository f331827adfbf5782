// What a stored binding looks like on the controls page.
#include "input/binding_label.h"

#include <gtest/gtest.h>

namespace {

TEST(BindingLabel, ReadsAsThePlayerKnowsTheKeyOrThePadControl) {
    struct Case {
        const char* stored;
        int player;
        const char* shown;
    };
    const Case cases[] = {
        {"", 1, "-"},
        {"H", 1, "H"},
        {"UpArrow", 1, "Up Arrow"},
        {"LeftShift", 2, "Left Shift"},
        {"Alpha1", 1, "1"},
        {"Keypad5", 1, "Keypad 5"},
        {"F12", 1, "F12"},
        {"Joystick1Axis1", 1, "Left stick X"},
        {"Joystick2Axis6", 2, "Right trigger"},
        {"Joystick1Button9", 1, "Start"},
        {"Joystick1Button16", 1, "A / Cross"},
        {"Joystick2Button16", 1, "A / Cross (pad 2)"},
        {"JoystickButton19", 1, "Y / Triangle (any pad)"},
        {"Joystick1Axis11", 1, "Joystick1Axis11"}, // no such axis: as stored
        {"SomeOtherThing", 1, "SomeOtherThing"},   // no such key: as stored
    };
    for (const Case& c : cases) EXPECT_EQ(BindingLabel(c.stored, c.player), c.shown) << c.stored;
}

} // namespace
