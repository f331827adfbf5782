/*
 * Checks that SimpleRotation turns its object by speed degrees a second about dir, and that it
 * follows game time, so a time scale of 0 holds it still. Each case runs in a fresh world.
 */
#include "frontend/front_end_world.h"

#include "frontend/simple_rotation.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

TEST(SimpleRotation, TurnsAtItsSpeedAboutItsAxesInGameTime) {
    struct Case {
        int speed;
        glm::vec3 dir;
        float timeScale;
        glm::vec3 afterOneSecond; // degrees
    };
    const Case cases[] = {
        {10, {0, 1, 0}, 1.f, {0, 10, 0}},
        {30, {0, -1, 0}, 1.f, {0, -30, 0}},
        {20, {1, 0, 0}, 1.f, {20, 0, 0}},
        {10, {0, 1, 0}, 0.f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        FrontEndWorld w;
        auto& spin = w.world.create("Stand").addComponent<SimpleRotation>();
        spin.speed = c.speed;
        spin.dir = c.dir;
        w.world.engine.clock().setTimeScale(c.timeScale);
        w.world.stepFrames(50); // one second of frames (game time stands still when paused)
        const glm::quat expected = Transform::quatFromEuler(c.afterOneSecond);
        // Unit quaternions q and -q are the same rotation, hence the absolute value. A dot product
        // above 0.99999 allows about half a degree of error.
        EXPECT_GT(std::abs(glm::dot(spin.transform().rotation(), expected)), 0.99999f)
            << "speed " << c.speed << " time scale " << c.timeScale;
    }
}

} // namespace
} // namespace velox::test
