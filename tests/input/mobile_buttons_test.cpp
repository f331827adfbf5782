// The on-screen touch buttons: what a finger (or the mouse) going down and up on them
// does to player 1's car. The car keeps the held state in its flags, so sequences of
// presses across several buttons are what matter.

#include "engine/ui/ui_world.h"

#include "app/register_game.h"
#include "engine/ui/event_trigger.h"
#include "input/mobile_buttons.h"
#include "vehicle/car_controller.h"
#include "vehicle/init_mobile_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velox::test {
namespace {

enum Control { Left, Right, Acce, Break, Respawn, ControlCount };

/// A touch-button group with one button per control, laid out in a row at the bottom
/// of a 1920×1080 screen, and a car for them to drive. The car's controller is switched
/// off: only its flags are under test here, not its driving.
struct TouchWorld {
    TouchWorld() {
        registerGameTypes(ui.engine.types());
        Object& carObject = ui.create("Car_P1");
        carObject.setTag("Car");
        car = &carObject.addComponent<CarController>();
        car->setEnabled(false);
        Object& canvas = ui.canvas("Canvas_MobileButtons");
        group = &canvas.addComponent<InitMobileInputs>();
        const char* names[ControlCount] = {"Btn_Left", "Btn_Right", "Btn_Acce", "Btn_Break", "Btn_Respawn"};
        for (int c = 0; c < ControlCount; ++c) {
            Button& b = ui.button(canvas, names[c], {100.f + 300.f * static_cast<float>(c), 800.f}, {200, 200});
            b.navigation = "None";
            auto& mb = b.object().addComponent<MobileButtons>();
            mb.grpInputs = group;
            mb.btn_Left = c == Left;
            mb.btn_Right = c == Right;
            mb.btn_Accelerate = c == Acce;
            mb.btn_Break = c == Break;
            mb.btn_Respawn = c == Respawn;
            buttons[c] = &mb;
        }
        ui.stepFrames(1); // buttons start and register their handlers; first layout
    }

    glm::vec2 centre(Control c) const { return {200.f + 300.f * static_cast<float>(c), 900.f}; }
    /// Finger `finger` (1 and up) going down or up on a button, through the interface.
    void finger(int finger, Control c, bool down) {
        ui.input.queuePointer({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, finger, centre(c)});
        ui.stepFrames(1);
    }
    void attach() { group->F_InitMobileButtons(&car->object()); }

    std::string flags() const {
        std::string s;
        if (car->b_btn_Left) s += "L";
        if (car->b_btn_Right) s += "R";
        if (car->b_btn_Acce) s += "A";
        if (car->b_btn_Break) s += "B";
        if (car->b_RespawnMobile) s += "X";
        return s.empty() ? "-" : s;
    }

    UiWorld ui;
    CarController* car = nullptr;
    InitMobileInputs* group = nullptr;
    MobileButtons* buttons[ControlCount] = {};
};

struct Touch {
    int finger;
    Control control;
    bool down;
};
struct SequenceCase {
    const char* name;
    std::vector<Touch> touches;
    const char* flagsAfter; // L R A B set on the car after the last touch, "-" for none
};

class MobileButtonSequence : public ::testing::TestWithParam<SequenceCase> {};

// Several fingers at once, each on its own button: the flags follow the last press or
// release of each button, and a release can clear a flag another finger still holds.
TEST_P(MobileButtonSequence, CarFlagsFollowTheLastEventOfEachButton) {
    TouchWorld w;
    w.attach();
    for (const Touch& t : GetParam().touches) w.finger(t.finger, t.control, t.down);
    EXPECT_EQ(w.flags(), GetParam().flagsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, MobileButtonSequence,
    ::testing::Values(
        SequenceCase{"AccelerateHeld", {{1, Acce, true}}, "A"},
        SequenceCase{"AccelerateReleased", {{1, Acce, true}, {1, Acce, false}}, "-"},
        SequenceCase{"BrakeOverHeldAccelerate", {{1, Acce, true}, {2, Break, true}}, "AB"},
        SequenceCase{"BrakeLiftedWhileAccelerateStillHeld", {{1, Acce, true}, {2, Break, true}, {2, Break, false}}, "-"},
        SequenceCase{"AcceleratePressedOverHeldBrake", {{1, Break, true}, {2, Acce, true}}, "A"},
        SequenceCase{"RightPressedWhileLeftHeld", {{1, Left, true}, {2, Right, true}}, "R"},
        SequenceCase{"RightLiftedWhileLeftStillHeld", {{1, Left, true}, {2, Right, true}, {2, Right, false}}, "-"},
        SequenceCase{"SteerAndAccelerateTogether", {{1, Left, true}, {2, Acce, true}}, "LA"},
        SequenceCase{"RespawnStaysPendingAfterLift", {{1, Respawn, true}, {1, Respawn, false}}, "X"}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// The mouse is a pointer like any finger: left button down and up on a touch button.
TEST(MobileButtons, MousePressesWorkLikeFingers) {
    TouchWorld w;
    w.attach();
    w.ui.input.queueMouseButton(0, true, w.centre(Left));
    w.ui.stepFrames(1);
    EXPECT_EQ(w.flags(), "L");
    // Released somewhere else: the button that got the press still gets the release.
    w.ui.input.queueMouseButton(0, false, {960, 100});
    w.ui.stepFrames(1);
    EXPECT_EQ(w.flags(), "-");
}

struct RespawnBlock {
    const char* name;
    bool raceIsFinished, countdown, respawning;
};

// The touch respawn request is refused outright while anything blocks a respawn: the
// pending flag is not even set, so nothing fires later.
TEST(MobileButtons, RespawnDoesNothingWhileBlocked) {
    const RespawnBlock cases[] = {
        {"during the countdown", false, true, false},
        {"after the finish", true, false, false},
        {"while already respawning", false, false, true},
    };
    for (const RespawnBlock& c : cases) {
        TouchWorld w;
        w.attach();
        w.car->raceIsFinished = c.raceIsFinished;
        w.car->b_CountdownActivate = c.countdown;
        w.car->b_CarIsRespawning = c.respawning;
        w.finger(1, Respawn, true);
        EXPECT_FALSE(w.car->b_RespawnMobile) << c.name;
    }
}

// Before player 1's car has loaded its bindings the group has no car: touches do
// nothing (and do not fail); the first touch after the car attached finds it.
TEST(MobileButtons, TouchBeforeTheCarAttachedDoesNothing) {
    TouchWorld w;
    w.finger(1, Acce, true);
    w.finger(2, Left, true);
    EXPECT_EQ(w.flags(), "-");
    EXPECT_EQ(w.buttons[Acce]->carController, nullptr);
    w.finger(1, Acce, false);
    w.attach();
    w.finger(1, Acce, true);
    EXPECT_EQ(w.flags(), "A");
    EXPECT_EQ(w.buttons[Acce]->carController, w.car);
}

// A button keeps the car it found first, even if the group later names another one.
TEST(MobileButtons, KeepsTheCarItFoundFirst) {
    TouchWorld w;
    w.attach();
    w.finger(1, Acce, true);
    Object& other = w.ui.create("Car_P2");
    auto& second = other.addComponent<CarController>();
    second.setEnabled(false);
    w.group->F_InitMobileButtons(&other);
    w.finger(1, Acce, false);
    w.finger(1, Acce, true);
    EXPECT_TRUE(w.car->b_btn_Acce);
    EXPECT_FALSE(second.b_btn_Acce);
}

// A button the scene gave no event trigger gets one, so it still hears the pointer.
TEST(MobileButtons, AddsAnEventTriggerWhenTheSceneGaveNone) {
    TouchWorld w;
    w.attach();
    EXPECT_NE(w.buttons[Break]->object().getComponent<EventTrigger>(), nullptr);
    w.finger(3, Break, true);
    EXPECT_EQ(w.flags(), "B");
}

} // namespace
} // namespace velox::test
