// What the player sees and hears of a car: sounds, body roll and the visible wheels.

#include "vehicle/car_world.h"

#include "engine/core/transform.h"

#include <cmath>

namespace velox::test {
namespace {

TEST(CarPresentation, SoundsAreSetUpForARaceScene) {
    CarWorld w;
    CarController& player = w.spawn(1);
    CarController& computer = w.spawn(3, true, CarWorld::kCar, {10, 0, 0});
    EXPECT_FALSE(player.audio_->mute()) << "a race scene unmutes the engine";
    EXPECT_FLOAT_EQ(player.audio_->spatialBlend(), 0.25f);
    EXPECT_FLOAT_EQ(player.objSkid_Sound->spatialBlend(), 0.f);
    EXPECT_FLOAT_EQ(player.obj_CarImpact_Sound->spatialBlend(), 0.5f);
    for (velox::AudioSource* s : {computer.audio_, computer.objSkid_Sound, computer.obj_CarImpact_Sound})
        EXPECT_FLOAT_EQ(s->spatialBlend(), 1.f);
    EXPECT_TRUE(player.audio_->isPlaying()) << "the engine loop runs from the car's creation";
    EXPECT_TRUE(player.objSkid_Sound->mute()) << "the skid is silent until the car slides";
}

TEST(CarPresentation, TheMenuSceneLeavesTheEngineMuted) {
    CarWorld w;
    w.world.create("MenuCamera").setTag("CameraMainMenu");
    CarController& car = w.spawn();
    EXPECT_TRUE(car.audio_->mute());
}

// On the grid the engine revs with the throttle, up to the pitch of the car's own top
// speed (so a car slowed by an offset revs higher).
TEST(CarPresentation, EngineRevsWithTheThrottleDuringTheCountdown) {
    for (const float offsetShare : {0.f, -0.5f}) {
        CarWorld w;
        w.storeDefaultBindings();
        CarController& car = w.spawn();
        car.randomSpeedOffset = offsetShare * car.MaxSpeed;
        const float top = car.MaxSpeed + car.randomSpeedOffset;
        car.b_CountdownActivate = true;
        w.key(Key::UpArrow, true);
        w.runFor(3);
        EXPECT_LT(car.rb->speed(), 0.05f);
        EXPECT_NEAR(car.audio_->pitch(), 0.5f + car.MaxAudioPitch * car.MaxSpeed / top, 1e-4f) << offsetShare;
        w.key(Key::UpArrow, false);
        w.runFor(3);
        EXPECT_NEAR(car.audio_->pitch(), 0.5f, 1e-4f);
    }
}

TEST(CarPresentation, EnginePitchRisesWithSpeed) {
    CarWorld w;
    CarController& car = w.spawn();
    car.Btn_AccelerationActivate();
    w.runFor(15);
    const float pitch = car.audio_->pitch();
    EXPECT_NEAR(pitch, 0.5f + car.MaxAudioPitch * car.rb->speed() / car.MaxSpeed, 0.05f);
    // In the air the engine falls back toward idle, one unit a second.
    car.rb->setUseGravity(false);
    car.transform().setPosition(car.transform().position() + glm::vec3(0, 40, 0));
    w.runFor(0.5);
    ASSERT_EQ(car.NumberOfWheelThatTouchGround, 0);
    EXPECT_NEAR(car.audio_->pitch(), std::max(0.5f, pitch - 0.5f), 0.03f);
}

// A player hears the skid while holding full lock; a computer car's skid stays silent.
TEST(CarPresentation, SkidPlaysWhileAPlayerHoldsFullLockAndStopsOnRelease) {
    for (const bool computer : {false, true}) {
        CarWorld w;
        CarController& car = w.spawn(computer ? 3 : 1, computer);
        car.Btn_AccelerationActivate();
        w.runFor(2);
        car.Btn_RightActivate();
        w.runFor(1.2);
        EXPECT_EQ(car.objSkid_Sound->mute(), computer);
        EXPECT_EQ(car.Once, !computer);
        car.Btn_RightDeactivate();
        w.step();
        EXPECT_TRUE(car.objSkid_Sound->mute());
        EXPECT_FALSE(car.Once);
    }
}

TEST(CarPresentation, ImpactVolume) {
    struct Case {
        const char* name;
        bool againstCar;
        float speed;
        float volumeFraction; // of impactVolumeMax
    };
    for (const Case c : {Case{"car at 8 m/s", true, 8, 1}, Case{"car at 2 m/s", true, 2, 0.4f},
                         Case{"wall at 3 m/s", false, 3, 0.3f}}) {
        CarWorld w;
        CarController& car = w.spawn(1);
        car.obj_CarImpact_Sound->setVolume(-1); // marks "never set"
        Rigidbody* other = nullptr;
        if (c.againstCar) {
            other = w.spawn(2, false, CarWorld::kCar, {0, 0, -5}).rb;
        } else {
            Object& block = w.world.create("Block");
            block.transform().setPosition({0, 0.8f, -3.5f});
            other = &block.addComponent<Rigidbody>();
            other->setUseGravity(false);
            other->setMass(100);
            block.addComponent<BoxCollider>().setSize({2, 1, 1});
        }
        w.step();
        other->setVelocity({0, 0, c.speed});
        float heard = -1;
        for (int i = 0; i < 200 && heard < 0; ++i) {
            w.step();
            if (car.obj_CarImpact_Sound->isPlaying()) heard = car.obj_CarImpact_Sound->volume();
        }
        ASSERT_GE(heard, 0.f) << c.name << ": no impact sound";
        // The relative speed at the contact is the approach speed, a little less after drag.
        EXPECT_NEAR(heard, c.volumeFraction * car.impactVolumeMax, 0.1f * car.impactVolumeMax) << c.name;
    }
}

// The body leans out of the turn: quickly for a player, and for a computer car slowly,
// further, and only while its aim point is well off to the side.
TEST(CarPresentation, BodyLeansIntoTheTurn) {
    struct Case {
        const char* name;
        bool computer;
        float aimAngle;
        float after03, settled; // lean after 0.3 s, and after 1 s, in units of BodyRotationValue (+2 for computers)
    };
    for (const Case c : {Case{"player", false, 0, -5, -5}, Case{"computer, aim well off", true, 20, -3, -7},
                         Case{"computer, aim nearly ahead", true, 5, 0, 0}}) {
        CarWorld w;
        CarController& car = w.spawn(c.computer ? 3 : 1, c.computer);
        car.carAI->angle = c.aimAngle;
        car.Btn_AccelerationActivate();
        w.runFor(1);
        car.Btn_RightActivate();
        w.runFor(0.3);
        EXPECT_EQ(car.turnDirection, 1) << c.name;
        EXPECT_NEAR(car.tmpFakeBodyRotation, c.after03, 0.05f) << c.name;
        w.runFor(0.7);
        EXPECT_NEAR(car.tmpFakeBodyRotation, c.settled, 1e-4f) << c.name;
        EXPECT_NEAR(std::remainder(car.Grp_BodyPlusBlobShadow->transform().localEulerAngles().z, 360.f), c.settled, 0.01f)
            << c.name;
        car.Btn_RightDeactivate();
        w.runFor(1);
        EXPECT_NEAR(car.tmpFakeBodyRotation, 0.f, 1e-4f) << c.name;
    }
}

TEST(CarPresentation, FrontWheelsTurnAndEveryWheelSpinsWithTheSpeed) {
    CarWorld w;
    CarController& car = w.spawn();
    const glm::quat rear0 = car.Wheel_Z_Rotate[2]->transform().localRotation();
    car.Btn_AccelerationActivate();
    car.Btn_LeftActivate();
    w.runFor(1);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(std::remainder(car.Wheel_X_Rotate[i]->transform().localEulerAngles().y, 360.f), -20.f, 0.01f) << "front wheel " << i;
    EXPECT_NEAR(std::remainder(car.Wheel_X_Rotate[2]->transform().localEulerAngles().y, 360.f), 0.f, 0.01f)
        << "rear wheels do not steer";
    EXPECT_NE(car.Wheel_Z_Rotate[2]->transform().localRotation(), rear0) << "wheels spin";
    // The pivots ride on the road: each wheel's bottom is near the ground.
    for (int i = 0; i < 4; ++i) {
        const float y = car.Wheel_X_Rotate[i]->transform().position().y;
        EXPECT_NEAR(y, car.offsetWheelFront - 0.03f, 0.05f) << "wheel " << i;
    }
}

TEST(CarPresentation, AWheelInTheAirHangsAtItsRestHeight) {
    CarWorld w;
    CarController& car = w.spawn(1, false, CarWorld::kCar, {0, 30, 0});
    w.runFor(1);
    ASSERT_EQ(car.NumberOfWheelThatTouchGround, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(car.Wheel_X_Rotate[i]->transform().localPosition().y, car.Wheel_X_RefLocalPosition[i], 1e-4f);
}

} // namespace
} // namespace velox::test
