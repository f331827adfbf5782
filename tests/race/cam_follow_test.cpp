/*
 * Steps a Cam_Follow camera frame by frame and compares its pose with values worked out by hand.
 * The fixture builds a car, a target under it and a camera; a test sets the damping, places the
 * target, hands the car over with InitCamera and then steps frames. Damping times the 20 ms frame
 * is the share of the remaining way covered in one step, so the chosen value makes the camera
 * snap, go halfway or hold still. The target search test builds its own worlds, because there the
 * camera must start without InitCamera.
 */
#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/render/camera.h"
#include "race/cam_follow.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

/// A camera with a chase behaviour and a target it follows; tests move the target.
class CamFollowTest : public ::testing::Test {
protected:
    CamFollowTest() {
        registerGameTypes(world.engine.types());
        Object& car = world.create("Car");
        target = &world.create("camTarget", &car.transform()).transform();
        car.addComponent<CarController>().camTarget = &target->object();
        controller = car.getComponent<CarController>();
        Object& camObject = world.create("Cam_P1");
        camera = &camObject.addComponent<Camera>();
        cam = &camObject.addComponent<Cam_Follow>();
        cam->distance = 10;
        cam->height = 5;
    }
    float heading() const { return cam->transform().eulerAngles().y; }

    TestWorld world;
    Transform* target = nullptr;
    CarController* controller = nullptr;
    Camera* camera = nullptr;
    Cam_Follow* cam = nullptr;
};

TEST_F(CamFollowTest, SnapsBehindAndAboveWithFullDampingAndLooksAtTheTarget) {
    cam->rotationDamping = cam->heightDamping = 1000; // factor × dt ≥ 1: one step is enough
    target->setPosition({3, 1, 4});
    target->setEulerAngles({0, 90, 0}); // facing +x
    cam->InitCamera(controller, false);
    world.stepFrames(1);
    const glm::vec3 p = cam->transform().position();
    // Facing +x, behind means a smaller x: 3 - 10 = -7. The height is 1 + 5 = 6 and z stays on the
    // target's 4.
    EXPECT_NEAR(p.x, 3 - 10, 1e-3);
    EXPECT_NEAR(p.y, 1 + 5, 1e-3);
    EXPECT_NEAR(p.z, 4, 1e-3);
    const glm::vec3 toTarget = glm::normalize(glm::vec3(3, 1, 4) - p);
    EXPECT_NEAR(glm::dot(cam->transform().forward(), toTarget), 1.f, 1e-4);
}

TEST_F(CamFollowTest, HeadingTakesTheShortWayRoundPastNorth) {
    cam->rotationDamping = 1000;
    target->setEulerAngles({0, 350, 0});
    cam->InitCamera(controller, false);
    world.stepFrames(1);
    EXPECT_NEAR(heading(), 350, 1e-2);
    // From 350 to 10 is 20 degrees the short way; 25 × 0.02 = 0.5 covers 10 of them and lands on
    // 360, read as 0. Half of the long way would end at 180.
    cam->rotationDamping = 25; // half the way per 20 ms step
    target->setEulerAngles({0, 10, 0});
    world.stepFrames(1);
    EXPECT_NEAR(heading(), 0, 1e-2) << "forwards through 360, not 340° back";
}

TEST_F(CamFollowTest, ZeroDampingKeepsHeadingAndHeightWhileFollowingPosition) {
    cam->transform().setPosition({0, 7, -3});
    cam->transform().setEulerAngles({0, 45, 0});
    target->setEulerAngles({0, 180, 0});
    cam->InitCamera(controller, false);
    world.stepFrames(1);
    target->setPosition({20, 3, 0});
    world.stepFrames(3);
    EXPECT_NEAR(heading(), 45, 1e-2);
    EXPECT_NEAR(cam->transform().position().y, 7, 1e-4);
    // Height is left out because the distance is kept on the ground plane: with the camera at 7
    // and the target at 3, the straight line is longer than 10.
    const glm::vec3 flat = glm::vec3(20, 0, 0) - glm::vec3(cam->transform().position().x, 0, cam->transform().position().z);
    EXPECT_NEAR(glm::length(flat), 10, 1e-3);
}

TEST_F(CamFollowTest, PauseFreezesAndSplitScreenTakesTheLeftHalf) {
    cam->rotationDamping = cam->heightDamping = 1000;
    // Starts on the right half, so the check below passes only if InitCamera rewrites the
    // rectangle.
    camera->setRect({0.5f, 0.f, 0.5f, 1.f});
    cam->InitCamera(controller, true);
    EXPECT_EQ(camera->rect(), glm::vec4(0, 0, 0.5f, 1));
    world.stepFrames(1);
    cam->Pause();
    const glm::vec3 frozen = cam->transform().position();
    target->setPosition({50, 0, 50});
    world.stepFrames(5);
    EXPECT_EQ(cam->transform().position(), frozen);
    // Pause is a toggle: this second call resumes, and with full damping one frame catches up with
    // the target.
    cam->Pause();
    world.stepFrames(1);
    EXPECT_NEAR(cam->transform().position().x, 50, 1e-3);
}

// Asked to, the camera finds a car's target on its first frame (the last car found);
// otherwise it waits for the race manager to give it one.
TEST(CamFollowTargetSearch, FindsACarsTargetOnItsFirstFrameOnlyWhenAskedTo) {
    for (const bool automatic : {true, false}) {
        TestWorld w;
        registerGameTypes(w.engine.types());
        Object& car = w.create("Car");
        car.setTag("Car");
        Object& mark = w.create("camTarget", &car.transform());
        car.addComponent<CarController>().camTarget = &mark;
        auto& follow = w.create("Cam_P1").addComponent<Cam_Follow>();
        follow.b_Find_Target_Automatically = automatic;
        w.stepFrames(1);
        EXPECT_EQ(follow.target, automatic ? &mark : nullptr) << (automatic ? "automatic" : "manual");
    }
}

} // namespace
} // namespace velox::test
