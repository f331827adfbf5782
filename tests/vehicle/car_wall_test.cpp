// A car that meets a track wall at an angle with the throttle held glances off and slides
// along it: the wall is the one the track builder puts beside every road.

#include "vehicle/car_world.h"

#include "engine/path/track_path.h"
#include "engine/physics/physics_world.h"
#include "race/track_builder.h"

#include <glm/gtc/quaternion.hpp>

namespace velox::test {
namespace {

/// A loop whose long straight runs along +z at x = 0, its right wall's face at x = 6.
void buildStraight(CarWorld& w) {
    Object& pathObject = w.world.create("Track_Path");
    pathObject.addComponent<TrackPath>().setWaypoints({{0, 0, -150}, {0, 0, 350}, {80, 0, 350}, {80, 0, -150}});
    pathObject.getComponent<TrackPath>()->setStraightSegments(true);
    w.world.create("Track").addComponent<TrackBuilder>();
}

/// Whether anything tagged "Wall" is within a few centimetres of the car's body.
bool touchesWall(CarController& car) {
    const Transform& t = car.transform();
    const glm::vec3 centre = t.position() + t.rotation() * glm::vec3(0, 0.6f, 0);
    const auto near = PhysicsWorld::of(car).overlapBox(centre, {1.0f, 0.35f, 2.1f}, t.rotation(), ~0u);
    return std::any_of(near.begin(), near.end(), [](Collider* c) { return c->tag() == "Wall"; });
}

TEST(CarOnWall, GlancesOffAndSlidesAlongWithTheThrottleHeld) {
    struct Case {
        float degrees, speed;
    } cases[] = {{30, 20}, {30, 28}, {30, 34}, {20, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} degrees at {} m/s", c.degrees, c.speed));
        CarWorld w;
        w.storeDefaultBindings();
        buildStraight(w);
        CarController& car = w.spawn();
        const glm::quat heading = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 1, 0));
        car.transform().setPosition({0, 0.3f, 0});
        car.transform().setRotation(heading);
        w.step();
        car.rb->setVelocity(heading * glm::vec3(0, 0, c.speed));
        w.key(Key::UpArrow, true);

        double firstTouch = -1;
        for (int i = 0; i < 150 && firstTouch < 0; ++i) {
            w.step();
            if (touchesWall(car)) firstTouch = w.world.engine.clock().time();
        }
        ASSERT_GE(firstTouch, 0) << "the car never reached the wall";
        double left = -1;
        while (w.world.engine.clock().time() < firstTouch + 1.0 && left < 0) {
            w.step();
            if (!touchesWall(car)) left = w.world.engine.clock().time();
        }
        ASSERT_GE(left, 0) << "still against the wall a second after meeting it";
        const glm::vec3 v = car.rb->velocity();
        EXPECT_GT(v.z, 0.5f * c.speed) << "it carries on along the wall";
        EXPECT_LT(car.transform().position().x, 6.f) << "on the road side of the wall";
        EXPECT_FALSE(car.b_CarIsRespawning);
    }
}

} // namespace
} // namespace velox::test
