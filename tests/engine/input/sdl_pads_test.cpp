#include "engine/input/input.h"
#include "engine/input/pad_layout.h"
#include "engine/input/sdl_virtual_pad.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// SDL's controller order (SDL_GameControllerAxis / SDL_GameControllerButton), spelled
// out so the test needs no SDL header.
enum SdlAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
enum SdlButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };

struct SdlWorld : TestWorld {
    Input& input = engine.setService(std::make_unique<Input>(engine));
};

TEST(SdlPads, AKnownControllerAppearsInTheFixedLayout) {
    SdlWorld w;
    ASSERT_TRUE(w.input.startSdl());
    std::string error;
    auto pad = SdlVirtualPad::attach(&error);
    if (!pad) GTEST_SKIP() << "no virtual pads here: " << error;
    w.stepFrames(2);
    ASSERT_EQ(w.input.padCount(), 1);
    EXPECT_FALSE(w.input.pads()[0].name.empty());

    struct AxisCase {
        int sdlAxis, raw, axis;
        float value;
    };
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
    EXPECT_TRUE(w.input.padButton(1, PadButton::RightTrigger)) << "a trigger past half travel is a button too";

    struct ButtonCase {
        int sdlButton, button;
    };
    const ButtonCase buttons[] = {{A, 16}, {B, 17}, {X, 18}, {Y, 19}, {Start, 9}, {Back, 8}, {LeftShoulder, 4},
                                  {RightShoulder, 5}, {LeftStick, 10}, {DpadUp, 0}, {DpadRight, 3}};
    for (const ButtonCase& c : buttons) {
        pad->setButton(c.sdlButton, true);
        w.stepFrames(1);
        EXPECT_TRUE(w.input.pressedThisFrame(padButtonKeyCode(1, c.button))) << "SDL button " << c.sdlButton;
        if (c.sdlButton == DpadRight) {
            EXPECT_EQ(w.input.padAxis(1, PadAxis::DpadX), 1.f);
        }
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
