// A car's progress along the track: its distance only grows, by half the gap to the
// car each frame once the route point falls behind it; laps are counted as the distance
// passes the path's length; the marker is carried 1.45 m ahead.

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/path/track_path.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/check_other_car_collision.h"

#include <gtest/gtest.h>

#include <vector>

namespace velox::test {
namespace {

/// A square loop of straight sides, 100 m each (400 m), starting at the origin heading +z,
/// and one car numbered 2 with its marker "P2_Target".
struct PathWorld {
    explicit PathWorld(bool withPath = true) {
        registerGameTypes(world.engine.types());
        if (withPath) {
            Object& p = world.create("Track_Path");
            path = &p.addComponent<TrackPath>();
            path->setStraightSegments(true);
            path->setWaypoints({{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}});
        }
        marker = &world.create("P2_Target");
        Object& car = world.create("Car");
        car.setTag("Car");
        car.addComponent<CarController>().playerNumber = 2;
        follow = &car.addComponent<CarPathFollow>();
    }
    void carAt(const glm::vec3& p) { follow->transform().setPosition(p); }

    TestWorld world;
    TrackPath* path = nullptr;
    Object* marker = nullptr;
    CarPathFollow* follow = nullptr;
};

TEST(CarPathFollow, FindsItsMarkerAndPathAndStartsOnLapOneAtZero) {
    PathWorld w;
    w.carAt({0, 0, -5});
    EXPECT_EQ(w.follow->iLapCounter, 1);
    EXPECT_EQ(w.follow->progressDistance, 0.f);
    w.world.stepFrames(1);
    EXPECT_EQ(w.follow->target, w.marker) << "the marker of player 2";
    EXPECT_EQ(w.follow->Track, w.path);
    EXPECT_TRUE(w.follow->pathExist);
    // The marker stands 1.45 m along the path, looking the way of travel.
    EXPECT_NEAR(glm::distance(w.marker->transform().position(), glm::vec3(0, 0, 1.45f)), 0.f, 1e-4f);
    EXPECT_GT(w.marker->transform().forward().z, 0.999f);
}

TEST(CarPathFollow, DistanceGrowsByHalfTheGapOnceThePointIsBehindTheCar) {
    struct Case {
        const char* what;
        glm::vec3 car;
        float start;
        std::vector<float> afterEachFrame;
    };
    const Case cases[] = {
        {"standing still behind the point", {0, 0, -5}, 0, {0, 0, 0}},
        {"beside the point, not past it", {3, 0, 20}, 20, {20, 20}},
        {"10 m past the point", {0, 0, 10}, 0, {5, 7.5f, 8.75f}},
        // Past the corner the gap is measured straight: 90 + sqrt(40² + 10²) / 2, then
        // half of what is left along the second side.
        {"round the first corner", {40, 0, 100}, 90, {110.6155f, 125.3078f}},
        {"driving back keeps the distance", {0, 0, 30}, 50, {50, 50}},
    };
    for (const Case& c : cases) {
        PathWorld w;
        w.carAt(c.car);
        w.follow->progressDistance = c.start;
        for (std::size_t i = 0; i < c.afterEachFrame.size(); ++i) {
            w.world.stepFrames(1);
            EXPECT_NEAR(w.follow->progressDistance, c.afterEachFrame[i], 1e-3f) << c.what << ", frame " << i + 1;
        }
        EXPECT_EQ(w.follow->iLapCounter, 1) << c.what;
    }
}

TEST(CarPathFollow, CountsALapOnlyOnceTheDistancePassesThePathLength) {
    struct Case {
        float distance;
        int lap;
        float after;
    };
    const Case cases[] = {
        {480, 2, 80},  // 1.2 times the length: a lap, and the remainder
        {400, 1, 400}, // exactly the length: not yet
        {399, 1, 399},
        {400.5f, 2, 0.5f},
        {880, 2, 80}, // one lap a frame at most; the remainder of the length is kept
    };
    for (const Case& c : cases) {
        PathWorld w;
        // Far behind every point in play, so the distance does not move by itself.
        w.carAt({50, 0, -50});
        w.follow->progressDistance = c.distance;
        w.world.stepFrames(1);
        EXPECT_EQ(w.follow->iLapCounter, c.lap) << c.distance;
        EXPECT_NEAR(w.follow->progressDistance, c.after, 1e-3f) << c.distance;
    }
}

TEST(CarPathFollow, WithoutATrackPathNothingMovesAndNoLapIsCounted) {
    PathWorld w(false);
    w.carAt({0, 0, 50});
    w.follow->progressDistance = 500;
    const glm::vec3 markerAt = w.marker->transform().position();
    w.world.stepFrames(3);
    EXPECT_FALSE(w.follow->pathExist);
    EXPECT_EQ(w.follow->progressDistance, 500.f);
    EXPECT_EQ(w.follow->iLapCounter, 1);
    EXPECT_EQ(w.marker->transform().position(), markerAt);
}

TEST(CheckOtherCarCollision, MovesTheAimPointSidewaysOnly) {
    TestWorld world;
    Object& marker = world.create("P1_Target");
    Object& aim = world.create("P1_Target_Part2", &marker.transform());
    aim.transform().setLocalPosition({0, 1, 2});
    auto& check = world.create("Car").addComponent<CheckOtherCarCollision>();
    check.ChangeCarTargetPosition(1.5f); // nothing to move yet
    check.CarTarget = &aim;
    check.ChangeCarTargetPosition(-2.5f);
    EXPECT_EQ(aim.transform().localPosition(), glm::vec3(-2.5f, 0, 0));
}

} // namespace
} // namespace velox::test
