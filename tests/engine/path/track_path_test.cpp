/*
 * Checks a closed path through waypoints: its length, the position and direction at a distance
 * along it, and the banking and width that vary between waypoints. Distances wrap at the length in
 * both directions, so the cases go below zero and over several laps. Most tests set the waypoints
 * in code and compare with values worked out by hand, mainly on a square with sides of 10. Others
 * load the path from a scene file written on the spot, to check the reading of data and its error
 * messages.
 */
#include "support/test_world.h"

#include "engine/path/track_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace velox::test {
namespace {

/// A 10 m square, counter-clockwise seen from above: (0,0,0) → (10,0,0) → (10,0,10) →
/// (0,0,10) → back to the start. Length 40.
struct SquarePath {
    // Must stay declared before the path: members are initialised in order, and the component is
    // created inside this world. The reference is good for as long as the world lives.
    TestWorld w;
    TrackPath& path = w.create("Track_Path").addComponent<TrackPath>();
    SquarePath(bool straight) {
        path.setWaypoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
        path.setStraightSegments(straight);
    }
};

// Compares each component by itself, so the tolerance is not a bound on the distance between the
// points. A tolerance of 0 asks for equal values.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(TrackPath, LengthIsTheClosedLoopOfStraightSegments) {
    // The smoothed curve bulges beyond the sides but still measures 40, so a given distance falls
    // on the same segment in either mode.
    for (bool straight : {true, false}) {
        SquarePath s(straight);
        EXPECT_FLOAT_EQ(s.path.length(), 40) << "smoothing does not change the measured length";
        EXPECT_EQ(s.path.waypointCount(), 4);
    }
    TestWorld w;
    auto& p = w.create("Path").addComponent<TrackPath>();
    p.setWaypoints({{0, 0, 0}, {3, 0, 4}, {3, 0, 0}});
    // The sides are 5 (a 3-4-5 triangle), 4, and 3 for the closing segment back to the start.
    EXPECT_FLOAT_EQ(p.length(), 5 + 4 + 3);
}

TEST(TrackPath, StraightRoutePoints) {
    SquarePath s(true);
    struct Case {
        float d;
        glm::vec3 position, direction;
    } cases[] = {
        {0, {0, 0, 0}, {1, 0, 0}},       {2.5f, {2.5f, 0, 0}, {1, 0, 0}},   {10, {10, 0, 0}, {0, 0, 1}},
        {15, {10, 0, 5}, {0, 0, 1}},     {25, {5, 0, 10}, {-1, 0, 0}},      {39, {0, 0, 1}, {0, 0, -1}},
        {40, {0, 0, 0}, {1, 0, 0}},      {52.5f, {10, 0, 2.5f}, {0, 0, 1}}, {-5, {0, 0, 5}, {0, 0, -1}},
        {400.5f, {0.5f, 0, 0}, {1, 0, 0}},
    };
    // At a waypoint the direction is already that of the next segment, as at 10. Distances wrap
    // first: 52.5 becomes 12.5, -5 becomes 35, and 400.5 is ten laps and 0.5.
    for (const Case& c : cases) {
        const RoutePoint r = s.path.routePoint(c.d);
        expectNear(r.position, c.position, 1e-4f, "position at " + std::to_string(c.d));
        expectNear(r.direction, c.direction, 1e-4f, "direction at " + std::to_string(c.d));
    }
}

/// Smoothed through the neighbours: waypoints are still passed exactly, mid-segment
/// points bulge outward, and the direction is toward the point 0.1 m on.
TEST(TrackPath, SmoothedRoutePoints) {
    SquarePath s(false);
    const glm::vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    for (int i = 0; i < 4; ++i) expectNear(s.path.routePoint(10.f * i).position, corners[i], 1e-4f, "waypoint " + std::to_string(i));
    // Mid first segment: p0 = (0,0,10), p1 = (0,0,0), p2 = (10,0,0), p3 = (10,0,10) at t = 0.5
    // gives 0.5·(2p1 + 0.5(p2−p0) + 0.25(2p0 − 5p1 + 4p2 − p3) + 0.125(3p1 − p0 − 3p2 + p3)).
    expectNear(s.path.routePoint(5).position, {5, 0, -1.25f}, 1e-4f, "bulges outside the square");
    // In z the formula gives 0.5·(0.5·(0 − 10) + 0.25·(20 − 10) + 0.125·(−10 + 10)) = −1.25.
    // Distance 45 wraps to 5 and must give the same point.
    expectNear(s.path.routePoint(45).position, {5, 0, -1.25f}, 1e-4f, "wraps past the length");
    // 9.95 and 39.99 are chosen so that the point 0.1 m on lies past a waypoint and past the end
    // of the lap.
    for (float d : {0.f, 3.f, 9.95f, 27.f, 39.99f}) {
        const RoutePoint r = s.path.routePoint(d);
        const glm::vec3 ahead = s.path.routePoint(d + 0.1f).position;
        expectNear(r.direction, glm::normalize(ahead - r.position), 1e-4f, "toward 0.1 m on at " + std::to_string(d));
        EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
    }
    // The corner is rounded: the direction there is diagonal, not along either side.
    const glm::vec3 atCorner = s.path.routePoint(10).direction;
    // Along either side one of these components would be 0; an even diagonal has about 0.71 in
    // both.
    EXPECT_GT(atCorner.x, 0.5f);
    EXPECT_GT(atCorner.z, 0.5f);
}

TEST(TrackPath, WaypointsFollowTheObject) {
    SquarePath s(true);
    // Waypoints are local to the object and are not set again after the move, so the route has to
    // follow the transform as it now stands: (10, 0, 5) becomes (110, 2, 5).
    s.path.transform().setPosition({100, 2, 0});
    expectNear(s.path.routePoint(15).position, {110, 2, 5}, 1e-4f, "moved with its object");
    s.path.transform().setEulerAngles({0, 90, 0}); // +x becomes -z
    expectNear(s.path.routePoint(5).position, {100, 2, -5}, 1e-4f, "turned with its object");
    // Moving and turning leave the length as it was.
    EXPECT_FLOAT_EQ(s.path.length(), 40);
}

TEST(TrackPath, DegeneratePathsStayFinite) {
    TestWorld w;
    Object& o = w.create("Path");
    o.transform().setPosition({1, 2, 3});
    auto& p = o.addComponent<TrackPath>();
    EXPECT_EQ(p.length(), 0);
    expectNear(p.routePoint(5).position, {1, 2, 3}, 0, "no waypoints: the object's position");
    p.setWaypoints({{4, 0, 0}});
    expectNear(p.routePoint(7).position, {5, 2, 3}, 1e-5f, "one waypoint");
    // A single waypoint offers no way of travel, but callers still get a direction of unit length.
    EXPECT_NEAR(glm::length(p.routePoint(7).direction), 1, 1e-5f);
    // The segments measure 0, 6 and 6. Distance 3 must skip the empty one, whose zero length
    // cannot be divided by, and land at (0, 0, 3), which the object's position turns into (1, 2,
    // 6).
    p.setWaypoints({{0, 0, 0}, {0, 0, 0}, {0, 0, 6}}); // a repeated point
    p.setStraightSegments(true);
    EXPECT_FLOAT_EQ(p.length(), 12);
    expectNear(p.routePoint(3).position, {1, 2, 6}, 1e-4f, "straight on the real segment");
    // For a distance that is not a number, only a finite answer is required, not a particular
    // place.
    const RoutePoint r = p.routePoint(std::nanf(""));
    EXPECT_TRUE(std::isfinite(r.position.x) && std::isfinite(r.direction.x));
    // One bad waypoint refuses the whole list, so the three points set before remain in use.
    p.setWaypoints({{0, 0, 0}, {NAN, 0, 0}});
    EXPECT_TRUE(w.logged("non-finite waypoint"));
    EXPECT_EQ(p.waypointCount(), 3) << "the old path stays";
}

TEST(TrackPath, WaypointsFromDataFile) {
    TestWorld w;
    const std::string path = ::testing::TempDir() + "velox_path_scene.json";
    {
        std::ofstream out(path);
        out << R"({ "objects": [ { "name": "Track_Path", "components": [
            { "type": "TrackPath", "straightSegments": true,
              "waypoints": [[0, 0, 0], [10, 0, 0], [10, 0, 10], [0, 0, 10]] } ] } ] })";
    }
    // An empty string means success; on failure the assertion prints the loader's message.
    ASSERT_EQ(w.engine.scenes().loadFileNow(path), "");
    std::remove(path.c_str());
    Object* o = w.scene().find("Track_Path");
    ASSERT_TRUE(o);
    auto* p = o->getComponent<TrackPath>();
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->length(), 40);
    expectNear(p->routePoint(15).position, {10, 0, 5}, 1e-4f, "read from data");
}

// Banking is given per waypoint as the lift of the outer edge; the path turns it into a
// roll about the way of travel (positive: left edge up), eased between waypoints.
TEST(TrackPath, BankingRollsTowardTheInsideOfEachBend) {
    TestWorld w;
    auto& p = w.create("Track_Path").addComponent<TrackPath>();
    p.setStraightSegments(true);
    struct Case {
        const char* what;
        std::vector<glm::vec3> waypoints;
        std::vector<float> banking;
        float distance, roll;
    };
    // The square turns left at every corner; the notched one turns right at (10, 0, 10).
    const std::vector<glm::vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    const std::vector<glm::vec3> notched = {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {10, 0, 10}, {0, 0, 20}};
    // The second point lies on a straight side and so has no bend of its own to decide which edge
    // is the outer one.
    const std::vector<glm::vec3> straightPoint = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // The length of the notch's slanted sides, about 14.14. The first two sides of that path take
    // 40, so 40 + diagonal is exactly the waypoint at (10, 0, 10).
    const float diagonal = std::sqrt(200.f);
    // A left bend gives a negative roll and a right bend a positive one. Halfway along a segment
    // the roll is the mean of its ends: −10 and −20 give −15, and the closing segment from −40
    // back to −10 gives −25. Between opposite bends −10 and 10 cancel to 0.
    const Case cases[] = {
        {"left bend at a waypoint", square, {10, 20, 30, 40}, 10, -20},
        {"eased halfway between waypoints", square, {10, 20, 30, 40}, 5, -15},
        {"closing segment", square, {10, 20, 30, 40}, 35, -25},
        {"right bend", notched, {10, 10, 10, 10, 10}, 40 + diagonal, 10},
        {"through level between opposite bends", notched, {10, 10, 10, 10, 10}, 40 + diagonal * 0.5f, 0},
        {"negative banking lifts the inner edge", notched, {-5, -5, -5, -5, -5}, 40 + diagonal, -5},
        {"a waypoint on a straight takes its neighbours' side", straightPoint, {8, 8, 8, 8, 8}, 5, -8},
        {"no banking", square, {}, 10, 0},
    };
    // One component serves all rows, so the empty list in the last one must also clear the banking
    // set before it.
    for (const Case& c : cases) {
        p.setWaypoints(c.waypoints);
        p.setBanking(c.banking);
        EXPECT_NEAR(p.rollAt(c.distance), c.roll, 1e-3f) << c.what;
    }
}

TEST(TrackPath, WidthsEaseBetweenWaypoints) {
    SquarePath s(true);
    EXPECT_EQ(s.path.widthAt(3, 12), 12) << "no widths: the fallback";
    s.path.setWidths({8, 12, 8, 16});
    // The row at 2.5 shows the easing: a quarter of the way gives 0.25²·(3 − 2·0.25) = 0.15625,
    // hence 8.625 where a straight blend would give 9. Halfway points cannot tell the two apart.
    // Distance −10 wraps to 30, the last waypoint.
    const std::pair<float, float> cases[] = {{0, 8}, {5, 10}, {2.5f, 8 + 4 * 0.15625f}, {10, 12}, {30, 16}, {35, 12}, {-10, 16}};
    for (const auto& [distance, width] : cases) EXPECT_NEAR(s.path.widthAt(distance, 12), width, 1e-4f) << "at " << distance;
}

TEST(TrackPath, ALaneListOfTheWrongLengthIsALoadingError) {
    // The first text is pasted into the scene file as it stands, and the second has to appear
    // somewhere in the loader's message.
    struct Case {
        const char* lists;
        const char* error;
    } cases[] = {
        {R"("banking": [5, 5, 5])", R"("banking" has 3 values for 4 waypoints)"},
        {R"("widths": [10, 10, 10, 10, 10])", R"("widths" has 5 values for 4 waypoints)"},
        {R"("banking": [5, 5, 5, 90])", "banking/3: must be from -60 to 60, got 90"},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps one failed load from affecting the next.
        TestWorld w;
        const std::string path = ::testing::TempDir() + "velox_banked_path.json";
        {
            std::ofstream out(path);
            out << R"({ "objects": [ { "name": "Track_Path", "components": [ { "type": "TrackPath", )" << c.lists
                << R"(, "waypoints": [[0, 0, 0], [10, 0, 0], [10, 0, 10], [0, 0, 10]] } ] } ] })";
        }
        const std::string error = w.engine.scenes().loadFileNow(path);
        std::remove(path.c_str());
        // The message must name the file as well as the fault. Within it, banking/3 counts from
        // zero and means the fourth value, 90, which is over the limit of 60.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
} // namespace velox::test
