// How the player's keys, pad and the touch flags become the car's throttle, steering
// and respawn request at the head of each physics step.

#include "vehicle/car_world.h"

#include "vehicle/init_mobile_inputs.h"

#include <vector>

namespace velox::test {
namespace {

constexpr KeyCode kKeyH = 104; // "H", player 1's default respawn key

// ---- steering by keys: held direction wins, one release step, same-step presses ----

struct SteerStep {
    // Keys held down during this step, not key events; the test works out the events from the
    // changes.
    bool left, right;
    int turnDirection; // expected after the step
    bool touchLeft = false; // the touch button for left held too
    float pad = 0;          // player 1's steering stick
};
struct SteerCase {
    // Used as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<SteerStep> steps;
};

class KeySteering : public ::testing::TestWithParam<SteerCase> {};

// Plays a case one physics step at a time and checks the direction after each, so a change that
// comes one step early or late is caught.
TEST_P(KeySteering, FollowsTheDirectionStateMachine) {
    CarWorld w;
    w.storeDefaultBindings();
    CarController& car = w.spawn();
    // What has been sent so far. A key event is queued only when the wanted state differs, just as
    // a held key is pressed once.
    bool left = false, right = false;
    int n = 0;
    const int pad = w.connectPad();
    for (const SteerStep& s : GetParam().steps) {
        if (s.left != left) w.key(Key::LeftArrow, s.left);
        if (s.right != right) w.key(Key::RightArrow, s.right);
        car.b_btn_Left = s.touchLeft;
        // Queued on every step, so a stick returning to 0 is sent as well.
        w.input->queuePadAxis(pad, 1, s.pad);
        left = s.left;
        right = s.right;
        w.step();
        EXPECT_EQ(car.turnDirection, s.turnDirection) << "after step " << n;
        ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Car, KeySteering,
    ::testing::Values(
        SteerCase{"HeldLeftWinsThenOneReleaseStep",
                  {{true, false, -1}, {true, false, -1}, {true, true, -1}, {true, true, -1}, {false, true, 0}, {false, true, 1}}},
        SteerCase{"HeldRightWinsThenOneReleaseStep", {{false, true, 1}, {true, true, 1}, {true, false, 0}, {true, false, -1}}},
        SteerCase{"LeftAndRightTogetherFromRestSteerLeft", {{true, true, -1}, {true, true, -1}}},
        SteerCase{"LettingGoReleases", {{false, true, 1}, {false, false, 0}, {false, false, 0}}},
        // Key, touch button and a nudged stick all against the turn: the turn is held.
        SteerCase{"OpposingKeyTouchAndStickHoldTheTurn",
                  {{false, true, 1}, {true, false, 1, true, 0.1f}, {true, false, 1, true, 0.1f}, {true, false, 0, true, 0.f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarInput, SteeringRampsTowardFullLockAndBackToCentre) {
    CarWorld w;
    w.storeDefaultBindings();
    CarController& car = w.spawn();
    w.key(Key::RightArrow, true);
    w.step();
    const float first = car.btn_Rotation;
    EXPECT_GT(first, 0.f);
    // One step must give some steering but less than a fifth of full lock.
    EXPECT_LT(first, 0.2f) << "the steering builds up, it does not jump";
    w.runFor(1.5);
    EXPECT_FLOAT_EQ(car.btn_Rotation, 1.f);
    EXPECT_FLOAT_EQ(car.ReachMaxRotation, 1.f);
    w.key(Key::RightArrow, false);
    // At 5 per second the way back from 1 takes 0.2 s, so 0.3 s is enough to land on exactly 0.
    w.runFor(0.3);
    EXPECT_FLOAT_EQ(car.btn_Rotation, 0.f) << "released at rate 5";
}

// ---- pad: one steering axis with its 0.4 thresholds, separate throttle axes ----

/// Binds player 1's pad action `slot` (0 Left, 1 Right, 2 Acceleration, 3 Break) to `name`.
void bindPad(CarWorld& w, int slot, const std::string& name) {
    // The tests call this after storing the defaults, so that it replaces one of them, and before
    // the spawn, so that the car picks it up.
    w.prefs->setString(PrefKeys::Binding(1, PrefKeys::DevicePad, PrefKeys::ActionWords[slot]), name);
}

// One stick axis for both directions starts steering at four tenths of its travel each
// way; separate left and right axes each steer when pushed forward that far.
TEST(CarInput, SteeringBindingShapes) {
    struct Case {
        bool separate;
        float axisA, axisB; // the one axis, or the left and the right axis
        int turnDirection;
    };
    // The threshold itself counts: 0.4 steers and 0.39 does not. With separate axes a stick pulled
    // backward, as in -0.5, does nothing, because each axis steers only one way.
    for (const Case c : {Case{false, -0.39f, 0, 0}, Case{false, -0.4f, 0, -1}, Case{false, 0.4f, 0, 1}, Case{false, 0.39f, 0, 0},
                         Case{false, -1.f, 0, -1}, Case{true, 0.5f, 0, -1}, Case{true, 0, 0.5f, 1}, Case{true, -0.5f, 0, 0},
                         Case{true, 0, 0.39f, 0}}) {
        CarWorld w;
        w.storeDefaultBindings();
        if (c.separate) {
            bindPad(w, 0, "Joystick1Axis3");
            bindPad(w, 1, "Joystick1Axis4");
        }
        CarController& car = w.spawn();
        // The same axis name on left and right is what makes it a single-axis binding, so the
        // setup is checked before the result.
        ASSERT_EQ(car.Input_Left == car.Input_Right, !c.separate);
        const int pad = w.connectPad();
        // Axes 3 and 4 are the ones bound above; axis 1 is the default steering axis.
        w.input->queuePadAxis(pad, c.separate ? 3 : 1, c.axisA);
        if (c.separate) w.input->queuePadAxis(pad, 4, c.axisB);
        w.step();
        EXPECT_EQ(car.turnDirection, c.turnDirection) << (c.separate ? "separate axes " : "one axis ") << c.axisA << ", " << c.axisB;
    }
}

// Separate throttle and brake axes: the throttle must be fully pressed, any brake brakes.
// One axis for both: pushed up (negative) past half accelerates, down past half brakes.
TEST(CarInput, ThrottleBindingShapes) {
    struct Case {
        bool single;
        float throttleAxis, brakeAxis;
        int sign; // of Input_Acceleration after a few steps
    };
    // A throttle at 0.99 does nothing and at 1 it drives, while a brake at 0.01 already brakes.
    // With both fully pressed the throttle wins. On the single axis -0.6 drives, 0.6 brakes and
    // -0.4 is still inside the dead range.
    for (const Case c : {Case{false, 0.99f, 0.f, 0}, Case{false, 1.f, 0.f, 1}, Case{false, 0.f, 0.01f, -1}, Case{false, 1.f, 1.f, 1},
                         Case{true, -0.6f, 0, 1}, Case{true, 0.6f, 0, -1}, Case{true, -0.4f, 0, 0}}) {
        CarWorld w;
        w.storeDefaultBindings();
        if (c.single) {
            bindPad(w, 2, "Joystick1Axis2");
            bindPad(w, 3, "Joystick1Axis2");
        }
        CarController& car = w.spawn();
        ASSERT_EQ(car.Input_Accelerator == car.Input_Break, c.single);
        const int pad = w.connectPad();
        // By default player 1's throttle is on axis 6 and the brake on axis 5.
        w.input->queuePadAxis(pad, c.single ? 2 : 6, c.throttleAxis);
        if (!c.single) w.input->queuePadAxis(pad, 5, c.brakeAxis);
        // The throttle is a ramp, so a few steps move it clearly away from 0 before its sign is
        // read.
        w.step(5);
        const int sign = car.Input_Acceleration > 0 ? 1 : car.Input_Acceleration < 0 ? -1 : 0;
        EXPECT_EQ(sign, c.sign) << (c.single ? "one axis " : "throttle ") << c.throttleAxis << ", brake " << c.brakeAxis;
        // Despite the name, the flag is also set while the car brakes.
        EXPECT_EQ(car.b_CarAccelerate, c.sign != 0);
    }
}

TEST(CarInput, AccelerateWinsOverBrakeAndTheThrottleRisesTwiceAsFastAsItFalls) {
    CarWorld w;
    w.storeDefaultBindings();
    CarController& car = w.spawn();
    w.key(Key::UpArrow, true);
    w.key(Key::DownArrow, true);
    w.step();
    // Both keys are down, yet the value rises: 8 per second over one step of 0.02 s gives 0.16.
    EXPECT_NEAR(car.Input_Acceleration, 8 * 0.02f, 1e-5f);
    w.key(Key::UpArrow, false);
    w.step();
    // With only the brake held the value falls at 4 per second, from 0.16 to 0.08; it does not
    // drop to 0 or below at once.
    EXPECT_NEAR(car.Input_Acceleration, 8 * 0.02f - 4 * 0.02f, 1e-5f);
    w.key(Key::DownArrow, false);
    // The remaining 0.08 is gone after one step, and the others show that the value stays at 0 and
    // does not swing past it.
    w.step(5);
    EXPECT_FLOAT_EQ(car.Input_Acceleration, 0.f);
    EXPECT_FALSE(car.b_CarAccelerate);
}

// ---- touch flags ----

TEST(CarInput, TouchAccelerateBrakeReleaseBrakeLeavesNeitherFlag) {
    // A controller without a car or a world is enough here, because these calls only set and clear
    // flags.
    CarController car;
    car.Btn_AccelerationActivate();
    EXPECT_TRUE(car.b_btn_Acce);
    car.Btn_BreakActivate();
    EXPECT_TRUE(car.b_btn_Acce) << "pressing the brake leaves the throttle flag";
    EXPECT_TRUE(car.b_btn_Break);
    car.Btn_BreakDeactivate();
    // Letting go of the brake clears both flags, so the throttle has to be pressed again.
    EXPECT_FALSE(car.b_btn_Acce);
    EXPECT_FALSE(car.b_btn_Break);
    car.Btn_LeftActivate();
    car.Btn_RightActivate();
    // The two directions exclude each other: pressing right cleared left. Releasing left
    // afterwards must not touch right.
    EXPECT_FALSE(car.b_btn_Left);
    EXPECT_TRUE(car.b_btn_Right);
    car.Btn_LeftDeactivate();
    EXPECT_TRUE(car.b_btn_Right) << "releasing the other button changes nothing";
}

// A refused press leaves no pending request behind, so it can't fire later when the block is gone.
// Each blocking state is tried alone, next to one case with nothing in the way.
TEST(CarInput, TouchRespawnIsRefusedWhileSomethingBlocksIt) {
    struct Case {
        bool finished, countdown, respawning, pending;
    };
    for (const Case c : {Case{false, false, false, true}, Case{true, false, false, false}, Case{false, true, false, false},
                         Case{false, false, true, false}}) {
        CarController car;
        car.raceIsFinished = c.finished;
        car.b_CountdownActivate = c.countdown;
        car.b_CarIsRespawning = c.respawning;
        car.Btn_Respawn();
        EXPECT_EQ(car.b_RespawnMobile, c.pending);
    }
}

// ---- respawn requests ----

TEST(CarInput, RespawnKeyDuringTheCountdownDoesNothingAndIsNotKept) {
    CarWorld w;
    w.storeDefaultBindings();
    CarController& car = w.spawn();
    car.b_CountdownActivate = true;
    w.key(kKeyH, true);
    w.step(3);
    // The key is released while the countdown still holds. If the press had been remembered, it
    // would show in the steps after the countdown.
    w.key(kKeyH, false);
    w.step();
    car.b_CountdownActivate = false;
    w.step(3);
    EXPECT_FALSE(car.b_CarIsRespawning);
    EXPECT_FALSE(w.world.logged("Respawn"));
}

TEST(CarInput, PendingTouchRespawnFiresOnceNothingBlocksIt) {
    CarWorld w;
    w.storeDefaultBindings();
    CarController& car = w.spawn();
    // Set directly, since Btn_Respawn() would refuse the press once the race is finished. This is
    // a request that was accepted before the block began.
    car.b_RespawnMobile = true;
    car.raceIsFinished = true;
    w.step(3);
    EXPECT_TRUE(car.b_RespawnMobile) << "still pending";
    EXPECT_FALSE(car.b_CarIsRespawning);
    car.raceIsFinished = false;
    w.step();
    // The request is used up when the respawn starts, so it can't start a second one.
    EXPECT_FALSE(car.b_RespawnMobile);
    EXPECT_TRUE(car.b_CarIsRespawning);
    EXPECT_TRUE(w.world.logged("Respawn"));
}

TEST(CarInput, PlayerRespawnKeyOrPadButtonStartsTheRespawn) {
    for (const bool pad : {false, true}) {
        CarWorld w;
        w.storeDefaultBindings();
        CarController& car = w.spawn();
        // Button 19 is the default respawn button on the pad.
        if (pad) w.input->queuePadButton(w.connectPad(), 19, true);
        else w.key(kKeyH, true);
        w.step();
        EXPECT_TRUE(car.b_CarIsRespawning) << (pad ? "pad button" : "key");
    }
}

TEST(CarInput, ComputerCarIgnoresEveryKeyAndPadInput) {
    CarWorld w;
    w.storeDefaultBindings();
    // The car sits in slot 1, whose bindings are stored, so the input is ignored because a
    // computer drives, not because nothing is bound.
    CarController& car = w.spawn(1, /*computer*/ true);
    ASSERT_TRUE(car.b_AutoAcceleration);
    const int pad = w.connectPad();
    for (KeyCode k : {Key::LeftArrow, Key::UpArrow, kKeyH}) w.key(k, true);
    w.input->queuePadAxis(pad, 1, 1.f);
    w.input->queuePadAxis(pad, 6, 1.f);
    w.input->queuePadButton(pad, 19, true);
    // Ten steps would be ample for a throttle or a respawn to show if any input came through.
    w.step(10);
    EXPECT_EQ(car.turnDirection, 0);
    EXPECT_FLOAT_EQ(car.Input_Acceleration, 0.f);
    EXPECT_FALSE(car.b_CarIsRespawning);
    // Its own flags still drive it.
    car.Btn_RightActivate();
    car.Btn_AccelerationActivate();
    w.step();
    EXPECT_EQ(car.turnDirection, 1);
    EXPECT_GT(car.Input_Acceleration, 0.f);
}

// ---- loading the bindings ----

TEST(CarInput, BindingsLoadDecodedAndMissingOnesNeverFire) {
    CarWorld w;
    w.storeDefaultBindings(2);
    // Key names are matched with their case, so this one decodes to Key::None. It spoils only its
    // own action: the right and up keys still load.
    w.prefs->setString(PrefKeys::Binding(2, PrefKeys::DeviceDesktop, "Left"), "leftarrow"); // wrong case
    CarController& car = w.spawn(2);
    EXPECT_EQ(car.key_Right, Key::RightArrow);
    EXPECT_EQ(car.key_Up, Key::UpArrow);
    EXPECT_EQ(car.key_Left, Key::None);
    EXPECT_EQ(car.Input_Accelerator, "Joystick2Axis6");
    EXPECT_EQ(car.Respawn, "Joystick2Button19");
    // Nothing was stored for player 3, so the keys are None and the pad names empty. The decoder
    // itself still works on this car, as the last lines show.
    CarController& nothingStored = w.spawn(3, false, CarWorld::kCar, {10, 0, 0});
    EXPECT_EQ(nothingStored.key_Left, Key::None);
    EXPECT_EQ(nothingStored.Input_Left, "");
    EXPECT_EQ(nothingStored.FindTheKeyCodeUpdate("LeftArrow"), Key::LeftArrow);
    EXPECT_EQ(nothingStored.FindTheKeyCodeUpdate(""), Key::None);
}

TEST(CarInput, OnlyPlayerOnesCarIsAttachedToTheTouchButtons) {
    CarWorld w;
    // Created before the cars, because a car attaches itself while it is being spawned.
    auto& mobile = w.world.create("Canvas_MobileButtons").addComponent<InitMobileInputs>();
    w.spawn(2);
    // Player 2 came first and must leave the buttons free; being the first car is not enough.
    EXPECT_EQ(mobile.carController, nullptr);
    CarController& one = w.spawn(1, false, CarWorld::kCar, {10, 0, 0});
    EXPECT_EQ(mobile.carController, &one);
}

} // namespace
} // namespace velox::test
