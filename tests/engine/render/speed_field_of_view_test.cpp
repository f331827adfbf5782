// The chase view widens with speed: measured from the camera's own motion, eased, capped,
// and blind to cuts (a respawn puts the camera somewhere else in one frame).

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/speed_field_of_view.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

struct CameraRun {
    const char* what;
    float speed;      // metres a second along z
    float seconds;    // how long
    float jumpAt;     // seconds at which the camera is moved 100 m at once (<0: never)
    float fovMin, fovMax;
};

const CameraRun kRuns[] = {
    {"standing still keeps the designer's view", 0, 2, -1, 59.99f, 60.01f},
    {"half speed widens half way", 15, 2, -1, 63.5f, 64.5f},
    {"full speed widens by the extra", 30, 2, -1, 67.9f, 68.01f},
    {"faster than full speed widens no further", 80, 2, -1, 67.9f, 68.01f},
    {"the widening eases in", 30, 0.3f, -1, 60.1f, 65.f},
    {"a cut is not speed", 0, 2, 1.85f, 59.99f, 60.01f},
};

TEST(SpeedFieldOfView, WidensWithTheCamerasOwnSpeed) {
    for (const CameraRun& r : kRuns) {
        SCOPED_TRACE(r.what);
        TestWorld world;
        Object& o = world.create("Cam");
        auto& camera = o.addComponent<Camera>();
        camera.setFieldOfView(60);
        o.addComponent<SpeedFieldOfView>();
        const float dt = 1.f / 60.f;
        bool jumped = false;
        for (float t = 0; t < r.seconds; t += dt) {
            glm::vec3 p = o.transform().position() + glm::vec3(0, 0, r.speed * dt);
            if (r.jumpAt >= 0 && !jumped && t >= r.jumpAt) {
                p.x += 100;
                jumped = true;
            }
            o.transform().setPosition(p);
            world.stepFrames(1, dt);
        }
        EXPECT_GE(camera.fieldOfView(), r.fovMin);
        EXPECT_LE(camera.fieldOfView(), r.fovMax);
    }
}

} // namespace
} // namespace velox::test
