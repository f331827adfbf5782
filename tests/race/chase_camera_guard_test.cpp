// The chase camera's guard: after a respawn the view is straight behind the car at once,
// and a wall or tree between the car and the camera brings the camera in front of it.

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "race/cam_follow.h"
#include "race/chase_camera_guard.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

class ChaseCameraGuardTest : public ::testing::Test {
protected:
    ChaseCameraGuardTest() {
        registerGameTypes(world.engine.types());
        Object& car = world.create("Car");
        target = &world.create("camTarget", &car.transform()).transform();
        controller = &car.addComponent<CarController>();
        controller->camTarget = &target->object();
        Object& camObject = world.create("Cam_P1");
        camObject.addComponent<Camera>();
        follow = &camObject.addComponent<Cam_Follow>();
        follow->distance = 7;
        follow->height = 3;
        follow->rotationDamping = 3; // slow: a respawn would swing the view round for a second
        follow->heightDamping = 2;
        guard = &camObject.addComponent<ChaseCameraGuard>();
        follow->InitCamera(car.getComponent<CarController>(), false);
        target->setPosition({0, 1, 0});
        world.runFor(3); // settled behind the car, which faces +z
    }
    glm::vec3 cameraPosition() const { return follow->transform().position(); }

    TestWorld world;
    Transform* target = nullptr;
    Cam_Follow* follow = nullptr;
    ChaseCameraGuard* guard = nullptr;
    CarController* controller = nullptr;
};

TEST_F(ChaseCameraGuardTest, WhileTheCarIsPutBackTheViewStaysStraightBehindIt) {
    // The respawn glides the car to a checkpoint and turns it to the track's heading: a
    // small move, a big turn. The chase camera alone would lag round and show its side.
    controller->b_CarIsRespawning = true;
    target->setPosition({0, 1, 1});
    target->setEulerAngles({0, 90, 0});
    world.stepFrames(1);
    EXPECT_NEAR(cameraPosition().x, -7, 0.05) << "behind the car's new heading";
    EXPECT_NEAR(cameraPosition().z, 1, 0.05);
    // Back on the road, the chase camera's own damping takes over again.
    controller->b_CarIsRespawning = false;
    target->setEulerAngles({0, 0, 0});
    world.stepFrames(1);
    EXPECT_LT(cameraPosition().z, 1 - 0.5f) << "turning back round";
    EXPECT_LT(cameraPosition().x, -5) << "gradually, not at once";
}

TEST_F(ChaseCameraGuardTest, ARespawnPutsTheViewStraightBehindTheCar) {
    ASSERT_NEAR(cameraPosition().z, -7, 0.1);
    // Put back on the track 40 m away, facing +x.
    target->setPosition({40, 1, 20});
    target->setEulerAngles({0, 90, 0});
    world.stepFrames(1);
    const glm::vec3 p = cameraPosition();
    EXPECT_NEAR(p.x, 40 - 7, 0.05) << "behind the car, not beside it";
    EXPECT_NEAR(p.z, 20, 0.05);
    EXPECT_NEAR(p.y, 1 + 3, 0.05);
    EXPECT_GT(glm::dot(follow->transform().forward(), glm::vec3(1, 0, 0)), 0.9f);
    // Driving on, the chase camera follows as before (no more snapping).
    target->setPosition({40.5f, 1, 20});
    world.stepFrames(1);
    EXPECT_NEAR(cameraPosition().x, 40.5f - 7, 0.05);
}

TEST_F(ChaseCameraGuardTest, AWallBetweenTheCarAndTheCameraBringsTheCameraInFrontOfIt) {
    Object& wall = world.create("Wall");
    wall.transform().setPosition({0, 2, -4});
    wall.addComponent<BoxCollider>().setSize({20, 6, 0.5f}); // its near face at z = -3.75
    world.stepFrames(2);
    const glm::vec3 p = cameraPosition();
    EXPECT_GT(p.z, -3.75f + 0.2f) << "the camera is in front of the wall";
    EXPECT_LT(p.z, 0.f) << "and still behind the car";
    EXPECT_GT(glm::dot(follow->transform().forward(), glm::normalize(glm::vec3(0, 1, 0) - p)), 0.999f) << "looking at the car";
    // Walls on layers the guard does not watch do not move it.
    guard->myLayerMask = 0;
    world.runFor(2);
    EXPECT_NEAR(cameraPosition().z, -7, 0.1);
}

} // namespace
} // namespace velox::test
