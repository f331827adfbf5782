// The driving model on the real physics engine: a car from the content on flat ground.

#include "vehicle/car_world.h"

#include "engine/core/transform.h"

#include <cmath>

namespace velox::test {
namespace {

// Degrees about the vertical axis. A difference of two yaws can be off by a full turn, so callers
// pass it through wrapped().
float yawDegrees(const CarController& car) { return car.transform().eulerAngles().y; }
// Brings an angle into -180 to 180: a yaw that goes from 0 to 358 counts as a turn of -2, not 358.
float wrapped(float degrees) { return std::remainder(degrees, 360.f); }

// Three seconds let the drop onto the suspension die out. The 150 steps of 0.02 s that follow are
// another three seconds in which the car may hardly move.
TEST(CarController, StandsStillOnItsWheelsWithoutCreepingOrBouncing) {
    CarWorld w;
    CarController& car = w.spawn();
    w.runFor(3);
    EXPECT_EQ(car.NumberOfWheelThatTouchGround, 4);
    const glm::vec3 settled = car.rb->position();
    // The height is tracked as a band over every step, because a bounce could be back at its
    // starting height on the last one. Creeping adds up, so comparing the two ends is enough for
    // it.
    float lo = settled.y, hi = settled.y;
    for (int i = 0; i < 150; ++i) {
        w.step();
        lo = std::min(lo, car.rb->position().y);
        hi = std::max(hi, car.rb->position().y);
    }
    EXPECT_LT(hi - lo, 0.01f) << "bouncing";
    EXPECT_LT(glm::length(car.rb->position() - settled), 0.01f) << "creeping";
    // This is the cosine of the tilt, so 0.999 allows about 2.5 degrees.
    EXPECT_GT(car.transform().up().y, 0.999f);
    EXPECT_NEAR(car.Slide_02, 1.f, 1e-4f) << "a car at rest is held along world up";
    EXPECT_NEAR(car.CoeffZ, car.CoeffZWhenCarIsSlow, 1e-4f) << "a slow car with nothing pressed grips hard sideways";
}

TEST(CarController, ThrottleDrivesForwardUpToTheTopSpeed) {
    CarWorld w;
    CarController& car = w.spawn();
    car.Btn_AccelerationActivate();
    w.runFor(2);
    EXPECT_GT(car._localVelovity(), 5.f);
    w.runFor(20);
    // The cap scales the velocity before the world step, so the speed read after a step
    // is the top speed plus at most one step of drive.
    EXPECT_GE(car.rb->speed(), car.MaxSpeed - 0.1f);
    EXPECT_LE(car.rb->speed(), car.MaxSpeed + 0.3f) << "the cap holds the top speed";
    EXPECT_NEAR(car.Slide_01, 1.f, 1e-4f) << "a moving car is held along its own up axis";
    EXPECT_NEAR(car.Slide_02, 0.f, 1e-4f);
    // The offsets add up to -2 - 1 + 0.5 = -2.5. They are changed while the car is already at its
    // top speed, so the cap has to slow it down, not just stop it from gaining.
    car.randomSpeedOffset = -2;
    car.offsetSpeedDifficultyManager = -1;
    car.offsetSpeedForMobile = 0.5f;
    w.runFor(1);
    EXPECT_LE(car.rb->speed(), car.MaxSpeed - 2.5f + 0.3f) << "every offset counts toward the top speed";
    EXPECT_GE(car.rb->speed(), car.MaxSpeed - 2.5f - 0.1f);
}

TEST(CarController, AWheelOnAWallWithholdsTheDriveEvenWithTheOtherWheelsOnTheRoad) {
    CarWorld w;
    // A kerb tagged "Wall" under the last wheel (rear left) only.
    CarController& car = w.spawn();
    // Read straight after the spawn, before the car has moved, so that the kerb ends up exactly
    // under this wheel.
    const glm::vec3 rearLeft = car.RayCastWheels[3]->transform().position();
    Object& kerb = w.world.create("Kerb");
    kerb.setTag("Wall");
    // The centre is at half the 0.1 height, so the kerb stands on the ground, and at 0.6 wide it
    // reaches no other wheel.
    kerb.transform().setPosition({rearLeft.x, 0.05f, rearLeft.z});
    kerb.addComponent<BoxCollider>().setSize({0.6f, 0.1f, 0.6f});
    // The same car with the same throttle on clear ground. It shows how fast the first car would
    // be going if it were driven.
    CarController& control = w.spawn(1, false, CarWorld::kCar, {10, 0, 0});
    // Both cars get time to settle on their wheels before the throttle is pressed, so the contact
    // counts are steady from the first checked step.
    w.runFor(0.3);
    car.Btn_AccelerationActivate();
    control.Btn_AccelerationActivate();
    // Checked on every step, 0.4 s in all, because a single step with the drive let through would
    // hardly show in the final speed.
    for (int i = 0; i < 20; ++i) {
        w.step();
        ASSERT_TRUE(car.StopAcceleration) << "step " << i;
        ASSERT_EQ(car.NumberOfWheelThatTouchGround, 3) << "the wheel on the wall is not counted";
        EXPECT_EQ(car.ReachMaxRotationAcc, 0.f);
    }
    EXPECT_FALSE(control.StopAcceleration);
    EXPECT_GT(control._localVelovity(), 0.5f);
    // Measured against the control car and not against zero, since a car with one wheel on a kerb
    // may roll a little.
    EXPECT_LT(std::abs(car._localVelovity()), 0.25f * control._localVelovity());
}

// In the air the steering still turns the car, compared here with a player's car going
// forward: a computer car at seven tenths of the rate; a reversing car the other way and
// faster, by lerp(1, 7, 4 dt).
TEST(CarController, AirborneSteeringRates) {
    struct Case {
        const char* name;
        bool computer, reversing;
        // The other car's turn divided by the player's; a negative value means it turns the
        // opposite way.
        float ratio;
    };
    // For the reversing car dt is 0.02, so lerp(1, 7, 0.08) = 1 + 6 * 0.08 = 1.48, with a minus
    // sign because it turns the other way.
    for (const Case c : {Case{"computer car", true, false, 0.7f}, Case{"reversing player", false, true, -(1 + 6 * 4 * 0.02f)}}) {
        CarWorld w;
        CarController& player = w.spawn(1, false, CarWorld::kCar, {0, 50, 0});
        CarController& other = w.spawn(c.computer ? 3 : 2, c.computer, CarWorld::kCar, {20, 50, 0});
        for (CarController* car : {&player, &other}) {
            // Without gravity the cars stay at their height of 50, so no wheel finds the ground
            // while the turn is measured.
            car->rb->setUseGravity(false);
            car->rb->setVelocity({0, 0, 10});
            car->Btn_RightActivate();
        }
        if (c.reversing) {
            other.rb->setVelocity({0, 0, -10});
            // Set directly to its end value, because the ramp from 1 to -1 takes two thirds of a
            // second, longer than the half second measured here.
            other.DirBackward_ = -1;
            other.Btn_BreakActivate();
        }
        const float player0 = yawDegrees(player), other0 = yawDegrees(other);
        w.runFor(0.5); // before either car has turned its velocity much off its axis
        ASSERT_EQ(player.NumberOfWheelThatTouchGround, 0);
        const float playerTurn = wrapped(yawDegrees(player) - player0);
        const float otherTurn = wrapped(yawDegrees(other) - other0);
        // Also keeps the division below meaningful: a turn near zero would make the ratio
        // arbitrary.
        EXPECT_GT(playerTurn, 5.f) << "steering turns a car in the air";
        EXPECT_NEAR(otherTurn / playerTurn, c.ratio, 0.02f) << c.name;
    }
}

TEST(CarController, ReverseDrivesAtAQuarterAndFlipsTheSteeringOverTwoThirdsOfASecond) {
    CarWorld w;
    w.storeDefaultBindings();
    CarController& car = w.spawn();
    w.runFor(0.5);
    car.DirBackward_ = 1; // a car standing still points its steering sign either way
    w.key(Key::DownArrow, true);
    w.step();
    // The sign moves at 3 per second, so one step of 0.02 s takes it from 1 to 0.94.
    EXPECT_NEAR(car.DirBackward_, 1 - 3 * 0.02f, 1e-4f);
    w.runFor(0.3);
    // After 16 steps the value is 1 - 16 * 0.06 = 0.04, halfway through the flip, where steering
    // has almost no effect.
    EXPECT_GT(car.DirBackward_, -0.1f);
    EXPECT_LT(car.DirBackward_, 0.1f);
    w.runFor(0.4);
    // 36 steps would come to 1 - 2.16 = -1.16, so the exact -1 shows that the ramp stops at its
    // limit.
    EXPECT_FLOAT_EQ(car.DirBackward_, -1.f);
    w.runFor(2);
    EXPECT_NEAR(car.tmpmulti, 0.25f, 0.01f) << "reverse drive is a quarter of the forward force";
    EXPECT_LT(car._localVelovity(), -1.f);
    // Steering while reversing turns the nose the other way.
    const glm::vec3 heading0 = car.transform().forward();
    w.key(Key::RightArrow, true);
    w.runFor(0.5);
    EXPECT_LT(CarController::AngleDir(heading0, car.transform().forward(), {0, 1, 0}), 0.f)
        << "steering right while reversing turns the nose left";
}

// Three seconds at full throttle build up speed, then the lock is held for 1.5 s. The exact
// comparisons work because steering, angle and grip each end on a limit, not near one. Letting go
// for as long brings back the full grip and the straight wheels.
TEST(CarController, FullLockHeldForAMomentLoosensTheGripIntoADrift) {
    CarWorld w;
    CarController& car = w.spawn();
    car.Btn_AccelerationActivate();
    w.runFor(3);
    car.Btn_RightActivate();
    w.runFor(1.5);
    EXPECT_FLOAT_EQ(car.btn_Rotation, 1.f);
    EXPECT_FLOAT_EQ(car.tmpAngle[0], 20.f);
    EXPECT_FLOAT_EQ(car.CoeffZ, car.refCoeffZ_Min);
    car.Btn_RightDeactivate();
    w.runFor(1.5);
    EXPECT_FLOAT_EQ(car.CoeffZ, car.refCoeffZ_Max);
    EXPECT_FLOAT_EQ(car.tmpAngle[0], 0.f);
}

TEST(CarController, CountdownHoldsTheCarButTheSuspensionWorks) {
    CarWorld w;
    w.storeDefaultBindings();
    CarController& car = w.spawn();
    car.b_CountdownActivate = true;
    // The keys go through the stored bindings, so the whole path from key to wheel is held back,
    // not only the touch flags.
    w.key(Key::UpArrow, true);
    w.key(Key::RightArrow, true);
    const float yaw0 = yawDegrees(car);
    w.runFor(2);
    EXPECT_EQ(car.NumberOfWheelThatTouchGround, 4);
    EXPECT_LT(car.rb->speed(), 0.05f);
    EXPECT_NEAR(wrapped(yawDegrees(car) - yaw0), 0.f, 0.01f);
}

// Each case has a fresh world, so the clock time at the first respawn can be compared with fixed
// limits. A player who is still on the wheels is left alone; a computer car that does not move is
// respawned even then.
TEST(CarController, StuckRespawnRules) {
    struct Case {
        const char* name;
        bool computer, onRoof;
        bool respawns;
    };
    for (const Case c : {Case{"player on its wheels", false, false, false}, Case{"player on its roof", false, true, true},
                         Case{"computer on its wheels", true, false, true}}) {
        CarWorld w;
        // The upside-down car starts 2 units up so that its body is not placed inside the ground.
        CarController& car = w.spawn(c.computer ? 3 : 1, c.computer, CarWorld::kCar, {0, c.onRoof ? 2.f : 0.f, 0});
        if (c.onRoof) {
            car.transform().setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
            car.ColliderCarOnBack->setEnabled(false); // the roof detector would be quicker
        }
        double respawnedAt = -1;
        // 300 steps are 6 s, well past the latest allowed respawn at 4.5 s. A case that should not
        // respawn is thus watched long enough, and -1 remains as the mark for never.
        for (int i = 0; i < 300 && respawnedAt < 0; ++i) {
            w.step();
            if (car.b_CarIsRespawning) respawnedAt = w.world.engine.clock().time();
        }
        EXPECT_EQ(respawnedAt >= 0, c.respawns) << c.name;
        // Three seconds lying still, after the drop from the spawn point has settled.
        if (c.respawns) {
            EXPECT_GT(respawnedAt, 3.0) << c.name;
            EXPECT_LT(respawnedAt, 4.5) << c.name;
        }
    }
}

// A finished car, and one the countdown holds, neither drives nor respawns when stuck.
TEST(CarController, NoDriveAndNoStuckRespawnAfterTheFinishOrDuringTheCountdown) {
    for (int which = 0; which < 2; ++which) {
        CarWorld w;
        // A computer car, because the stuck test shows that one standing on its wheels would
        // respawn; the flag is then the only thing that prevents it.
        CarController& car = w.spawn(3, true);
        (which == 0 ? car.raceIsFinished : car.b_CountdownActivate) = true;
        car.Btn_AccelerationActivate();
        // Longer than the 4.5 s within which a stuck computer car must have respawned.
        w.runFor(5);
        EXPECT_LT(car.rb->speed(), 0.1f) << (which == 0 ? "finished" : "countdown") << ": no drive";
        EXPECT_FALSE(car.b_CarIsRespawning);
        EXPECT_LT(car.timerBeforeRespawn, 0.05f) << "the timer stands still";
    }
}

// The first driven step after the countdown lets go: a computer car leaves the grid at
// full throttle with full grip at once; a player's throttle builds up.
TEST(CarController, FirstStepAfterTheReleaseIsFullThrottleForAComputerCar) {
    for (const bool computer : {false, true}) {
        CarWorld w;
        CarController& car = w.spawn(computer ? 3 : 1, computer);
        car.b_CountdownActivate = true;
        car.Btn_AccelerationActivate();
        w.runFor(0.1);
        // Grip and drive are moved off their full values, so finding them there after one step
        // proves that the step set them.
        car.CoeffZ = 5;
        car.tmpmulti = 0.5f;
        car.b_CountdownActivate = false;
        w.step();
        // Comparing a truth value with computer checks both sides: the computer car must be at
        // exactly 1 and the player's car must not be.
        EXPECT_EQ(car.Input_Acceleration == 1.f, computer) << car.Input_Acceleration;
        EXPECT_EQ(car.tmpmulti == 1.f, computer) << car.tmpmulti;
        EXPECT_EQ(car.ReachMaxRotationAcc == 1.f, computer) << car.ReachMaxRotationAcc;
        EXPECT_EQ(car.CoeffZ == car.refCoeffZ_Max, computer) << car.CoeffZ;
        // The flag is spent by the computer car's first driven step and stays set on a player's
        // car.
        EXPECT_EQ(car.b_MaxAccelerationAfterCountdown, !computer);
    }
}

// Pause() is a toggle: the first call freezes body and sounds, the second releases them. Throttle
// and steering are held so that the saved velocity is not a trivial one.
TEST(CarController, PauseFreezesAndResumeRestoresTheVelocityExactly) {
    CarWorld w;
    CarController& car = w.spawn();
    car.Btn_AccelerationActivate();
    car.Btn_LeftActivate();
    w.runFor(2);
    const glm::vec3 before = car.rb->velocity();
    const glm::vec3 where = car.rb->position();
    car.Pause();
    EXPECT_TRUE(car.b_Pause);
    EXPECT_TRUE(car.rb->isKinematic());
    EXPECT_TRUE(car.audio_->isPaused());
    EXPECT_TRUE(car.objSkid_Sound->isPaused());
    w.runFor(1);
    EXPECT_LT(glm::length(car.rb->position() - where), 1e-4f);
    car.Pause();
    EXPECT_FALSE(car.b_Pause);
    EXPECT_FALSE(car.rb->isKinematic());
    // Compared exactly, so the velocity has to be stored and put back; stopping and speeding up
    // again would not match.
    EXPECT_EQ(car.rb->velocity(), before);
    EXPECT_FALSE(car.audio_->isPaused());
}

TEST(CarController, ARespawningCarStaysFrozenWhenResumed) {
    CarWorld w;
    CarController& car = w.spawn();
    car.b_CarIsRespawning = true;
    car.Pause();
    // The second call ends the pause, but the respawn still needs the body held, so it must stay
    // kinematic.
    car.Pause();
    EXPECT_TRUE(car.rb->isKinematic());
}

TEST(CarController, RespawnRequestsWhileOneRunsAreIgnored) {
    CarWorld w;
    CarController& car = w.spawn();
    car.RespawnTheCar();
    EXPECT_TRUE(car.b_CarIsRespawning);
    // Routines are looked up by name, so this text must match the controller's own spelling letter
    // for letter.
    EXPECT_TRUE(car.isRoutineRunning("RepawnInitialization"));
    car.RespawnTheCar();
    EXPECT_TRUE(car.isRoutineRunning("RepawnInitialization"));
}

// A landing draws new random values for a computer car (none for a player's), then holds
// off further draws for one unpaused second.
TEST(CarController, ALandingDrawsRandomValuesThenHoldsOffForOneUnpausedSecond) {
    for (const bool computer : {false, true}) {
        CarWorld w;
        // Both cars start 1.5 units up, so there is a real landing. The computer car is spawned
        // onto a path with its follower paused.
        CarController& car = computer ? w.spawnDriven(3, {0, 1.5f, 0}, {0, 0, 50}, /*paused*/ true)
                                      : w.spawn(1, false, CarWorld::kCar, {0, 1.5f, 0});
        // Every draw loses, so a draw always shows in the top-speed offset.
        CarAI& ai = CarWorld::ai(car);
        ai.successRate_BestOffsetSpeed = -1;
        // The range leaves out zero, so a drawn offset cannot be mistaken for the starting value.
        ai.offsetSpeedMin = -2;
        ai.offsetSpeedMax = -1;
        ASSERT_TRUE(car.b_allowRandomCarValue);
        ASSERT_EQ(car.randomSpeedOffset, 0.f);
        // Stops at the step of the landing. A fall of 1.5 units takes a little over half a second,
        // and the limit of 100 steps is 2 s.
        for (int i = 0; i < 100 && car.b_allowRandomCarValue; ++i) w.step();
        ASSERT_FALSE(car.b_allowRandomCarValue) << "the landing started the routine";
        EXPECT_GE(car.NumberOfWheelThatTouchGround, 3);
        if (computer) {
            EXPECT_TRUE(car.randomSpeedOffset >= -2 && car.randomSpeedOffset <= -1) << car.randomSpeedOffset;
        } else {
            EXPECT_EQ(car.randomSpeedOffset, 0.f) << "a player's car draws nothing";
        }
        w.runFor(0.5);
        car.b_Pause = true; // the routine's clock stands still while paused
        // Two seconds would be more than enough to end the wait if paused time counted.
        w.runFor(2);
        EXPECT_FALSE(car.b_allowRandomCarValue);
        car.b_Pause = false;
        // 0.5 s before the pause and 0.6 s after it make 1.1 s, just past the one second of
        // waiting.
        w.runFor(0.6);
        EXPECT_TRUE(car.b_allowRandomCarValue);
    }
}

// Gives only the side, 1 for right and -1 for left, however long the vector is. Straight ahead and
// straight behind both give 0, so a caller can't tell those two apart from the result.
TEST(CarController, AngleDirTellsLeftFromRight) {
    const glm::vec3 fwd{0, 0, 1}, up{0, 1, 0};
    EXPECT_EQ(CarController::AngleDir(fwd, {1, 0, 1}, up), 1.f);
    EXPECT_EQ(CarController::AngleDir(fwd, {-1, 0, 1}, up), -1.f);
    EXPECT_EQ(CarController::AngleDir(fwd, {0, 0, 5}, up), 0.f);
    EXPECT_EQ(CarController::AngleDir(fwd, {0, 0, -5}, up), 0.f);
}

TEST(CarController, ATemplateMissingARequiredPartIsReportedByNameAndLeftInert) {
    CarWorld w;
    std::string error;
    const Object* tmpl = w.world.engine.scenes().content().loadTemplate(CarWorld::kCar, error);
    ASSERT_NE(tmpl, nullptr);
    // The part is removed from a copy in a separate scene, because the template comes from the
    // content library as const and must stay whole.
    Scene scratch(w.world.engine, "Scratch");
    Object& broken = scratch.copyHierarchy(*tmpl, nullptr);
    // Cleared before the car is instantiated, because the report is expected as soon as
    // instantiate() returns.
    broken.getComponent<CarController>()->t_ApplyForce = nullptr;
    Object& copy = w.world.scene().instantiate(broken, glm::vec3(0), glm::quat(1, 0, 0, 0));
    auto* car = copy.getComponent<CarController>();
    EXPECT_TRUE(w.world.logged("car template Velox_Comet: missing required part t_ApplyForce"));
    EXPECT_FALSE(car->isDrivable());
    car->Btn_AccelerationActivate();
    w.runFor(1); // no crash, no drive
    // An inert car has no working suspension and may simply fall: one second of free fall reaches
    // 9.81, and the 0.5 is margin.
    EXPECT_LT(car->object().getComponent<Rigidbody>()->speed(), 0.5f + 9.81f);
}

} // namespace
} // namespace velox::test
