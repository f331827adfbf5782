/*
 * Checks how SDL's numbering is turned into the engine's own. The first test attaches a virtual
 * controller, moves its axes and buttons through SDL, and reads the result from the Input service
 * after stepping frames. The second needs no device or world: it passes SDL key numbers straight
 * to the conversion function and compares the names of the resulting codes.
 */
#include "engine/input/input.h"
#include "engine/input/pad_layout.h"
#include "engine/input/sdl_input_backend.h"
#include "engine/input/sdl_virtual_pad.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// SDL's controller order (SDL_GameControllerAxis / SDL_GameControllerButton), spelled
// out so the test needs no SDL header.
enum SdlAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
// The values come from position, A being 0 and DpadRight 14, so reordering or leaving out an entry
// would make the test press other buttons.
enum SdlButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };

struct SdlWorld : TestWorld {
    Input& input = engine.setService(std::make_unique<Input>(engine));
};

TEST(SdlPads, AKnownControllerAppearsInTheFixedLayout) {
    SdlWorld w;
    ASSERT_TRUE(w.input.startSdl());
    std::string error;
    auto pad = SdlVirtualPad::attach(&error);
    // Where a virtual pad cannot be created the test is skipped with the reason, since there is
    // nothing to measure.
    if (!pad) GTEST_SKIP() << "no virtual pads here: " << error;
    w.stepFrames(2);
    ASSERT_EQ(w.input.padCount(), 1);
    EXPECT_FALSE(w.input.pads()[0].name.empty());

    struct AxisCase {
        int sdlAxis, raw, axis;
        float value;
    };
    // The raw range is lopsided, -32768 to 32767, yet both ends of a stick must read exactly -1
    // and 1. The sticks keep SDL's sign, while a trigger runs from 0 at its lowest raw value to 1
    // at its highest.
    const AxisCase axes[] = {
        {LeftX, 32767, PadAxis::LeftStickX, 1.f},         {LeftX, -32768, PadAxis::LeftStickX, -1.f},
        {LeftY, -32768, PadAxis::LeftStickY, -1.f},       {RightX, 32767, PadAxis::RightStickX, 1.f},
        {RightY, 32767, PadAxis::RightStickY, 1.f},       {TriggerLeft, 32767, PadAxis::LeftTrigger, 1.f},
        {TriggerLeft, -32768, PadAxis::LeftTrigger, 0.f}, {TriggerRight, 32767, PadAxis::RightTrigger, 1.f},
        {LeftX, 0, PadAxis::LeftStickX, 0.f},
    };
    for (const AxisCase& c : axes) {
        pad->setAxis(c.sdlAxis, c.raw);
        w.stepFrames(1);
        EXPECT_FLOAT_EQ(w.input.padAxis(1, c.axis), c.value) << "SDL axis " << c.sdlAxis << " = " << c.raw;
    }
    // Relies on the loop above: the last value sent to the right trigger was full travel, and
    // nothing has lowered it since.
    EXPECT_TRUE(w.input.padButton(1, PadButton::RightTrigger)) << "a trigger past half travel is a button too";

    struct ButtonCase {
        int sdlButton, button;
    };
    const ButtonCase buttons[] = {{A, 16}, {B, 17}, {X, 18}, {Y, 19}, {Start, 9}, {Back, 8}, {LeftShoulder, 4},
                                  {RightShoulder, 5}, {LeftStick, 10}, {DpadUp, 0}, {DpadRight, 3}};
    for (const ButtonCase& c : buttons) {
        pad->setButton(c.sdlButton, true);
        // Exactly one frame, because a press can be read only in the frame that applies it.
        w.stepFrames(1);
        EXPECT_TRUE(w.input.pressedThisFrame(padButtonKeyCode(1, c.button))) << "SDL button " << c.sdlButton;
        if (c.sdlButton == DpadRight) {
            // The D-pad is reported twice, as buttons and as an axis; right is the positive
            // direction.
            EXPECT_EQ(w.input.padAxis(1, PadAxis::DpadX), 1.f);
        }
        // Each button is let go before the next row, so no button carries over into another row's
        // checks.
        pad->setButton(c.sdlButton, false);
        w.stepFrames(1);
        EXPECT_FALSE(w.input.padButton(1, c.button));
    }

    pad->detach();
    w.stepFrames(2);
    EXPECT_EQ(w.input.padCount(), 0) << "unplugging takes the pad off the list";
}

} // namespace
} // namespace velox::test

namespace velox::test {
namespace {

TEST(SdlKeys, KeysMapToTheirCodes) {
    // SDL's key numbers: printable keys are their character, the others 0x40000000 + scancode.
    struct Case {
        int sdl;
        const char* name;
    };
    const Case cases[] = {
        {'a', "A"},           {'z', "Z"},           {'0', "Alpha0"},          {'\r', "Return"},      {27, "Escape"},
        {' ', "Space"},       {'\b', "Backspace"},  {127, "Delete"},          {'[', "LeftBracket"},  {'`', "BackQuote"},
        {0x40000052, "UpArrow"}, {0x40000051, "DownArrow"}, {0x4000004F, "RightArrow"}, {0x40000050, "LeftArrow"},
        {0x40000058, "KeypadEnter"}, {0x40000062, "Keypad0"}, {0x40000059, "Keypad1"}, {0x4000003A, "F1"},
        {0x40000045, "F12"},  {0x40000068, "F13"},  {0x400000E1, "LeftShift"},   {0x400000E5, "RightShift"},
        {0x400000E0, "LeftControl"}, {0x400000E2, "LeftAlt"}, {0x40000048, "Pause"}, {0x40000049, "Insert"},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeName(keyCodeForSdlKey(c.sdl)), c.name) << std::hex << c.sdl;
    // Scancode 300 has no key code here, so the conversion must answer None.
    EXPECT_EQ(keyCodeForSdlKey(0x40000000 + 300), Key::None);
}

} // namespace
} // namespace velox::test
