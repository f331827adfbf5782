#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/scene.h"
#include "engine/path/track_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "race/track_builder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>

namespace velox::test {
namespace {

/// A rounded rectangle, 160 m by 200 m, with a straight behind the start line.
struct BuiltTrack {
    /// `banking` and `widths`: one value for every waypoint, or none.
    explicit BuiltTrack(float banking = 0, float width = 0) {
        registerGameTypes(world.engine.types());
        auto scene = std::make_unique<Scene>(world.engine, "Square");
        Object& pathObject = scene->createObject("Track_Path");
        path = &pathObject.addComponent<TrackPath>();
        path->setWaypoints({{0, 0, 0}, {0, 0, 50}, {10, 0, 90}, {40, 0, 100}, {120, 1, 100}, {150, 1, 90}, {160, 1, 50},
                            {160, 0, -50}, {150, 0, -90}, {120, 0, -100}, {40, 0, -100}, {10, 0, -90}, {0, 0, -50}});
        if (banking != 0) path->setBanking(std::vector<float>(static_cast<std::size_t>(path->waypointCount()), banking));
        if (width != 0) path->setWidths(std::vector<float>(static_cast<std::size_t>(path->waypointCount()), width));
        Object& start = scene->createObject("StartLine_lapCounter");
        Object& track = scene->createObject("Track");
        builder = &track.addComponent<TrackBuilder>();
        builder->startLine = &start;
        world.engine.scenes().setActive(std::move(scene));
    }
    Scene& scene() { return world.scene(); }
    TestWorld world;
    TrackPath* path = nullptr;
    TrackBuilder* builder = nullptr;
};

TEST(TrackBuilder, CheckpointsFollowTheRoadFacingTheWayOfTravel) {
    BuiltTrack t;
    ASSERT_TRUE(t.builder->built());
    const auto checkpoints = t.scene().findAll("Checkpoint");
    ASSERT_GE(checkpoints.size(), 3u);
    EXPECT_NEAR(static_cast<float>(checkpoints.size()), t.path->length() / 20.f, 1.5f);
    for (Object* cp : checkpoints) {
        // The nearest route point to each checkpoint lies under it and points its way.
        float best = 1e9f;
        RoutePoint nearest;
        for (float d = 0; d < t.path->length(); d += 0.5f) {
            const RoutePoint p = t.path->routePoint(d);
            const float dist = glm::distance(p.position, cp->transform().position());
            if (dist < best) best = dist, nearest = p;
        }
        EXPECT_LT(best, 1.f) << cp->name();
        EXPECT_GT(glm::dot(cp->transform().forward(), nearest.direction), 0.95f) << cp->name();
    }
}

TEST(TrackBuilder, GridIsStaggeredBehindTheStartLine) {
    BuiltTrack t;
    Object* line = t.scene().find("StartLine_lapCounter");
    ASSERT_NE(line, nullptr);
    const glm::vec3 origin = line->transform().position();
    const glm::vec3 forward = line->transform().forward();
    const glm::vec3 right = line->transform().right();
    EXPECT_TRUE(line->getComponent<BoxCollider>()->isTrigger());
    // The path starts well before the line, so a lap has been counted when a car reaches
    // it, and before the last grid slot, so the grid ranks in its order from the start.
    EXPECT_GT(-glm::dot(t.path->positionAt(0) - origin, forward), 8.f);
    const glm::vec3 lastSlot = t.scene().find("Start_Position_04")->transform().position();
    EXPECT_GT(glm::dot(lastSlot - t.path->positionAt(0), t.path->routePoint(0).direction), 1.f);
    float previousBehind = 0;
    for (int slot = 0; slot < 4; ++slot) {
        Object* start = t.scene().find(fmt::format("Start_Position_0{}", slot + 1));
        ASSERT_NE(start, nullptr);
        const glm::vec3 offset = start->transform().position() - origin;
        const float behind = -glm::dot(offset, forward);
        EXPECT_GT(behind, previousBehind) << "slot " << slot << " is behind the one before";
        previousBehind = behind;
        const float side = glm::dot(offset, right);
        EXPECT_GT(std::abs(side), 1.f);
        EXPECT_EQ(side > 0, slot % 2 == 1) << "slot " << slot;
        EXPECT_GT(glm::dot(start->transform().forward(), forward), 0.95f);
        Object* marker = t.scene().find(fmt::format("P{}_Target", slot + 1));
        ASSERT_NE(marker, nullptr);
        EXPECT_NE(marker->findChild(fmt::format("P{}_Target_Part2", slot + 1)), nullptr);
    }
}

TEST(TrackBuilder, WallsAndRespawnZonesKeepOffTheRoad) {
    BuiltTrack t;
    const auto walls = t.scene().findAll("Wall");
    ASSERT_EQ(walls.size(), 2u);
    for (Object* w : walls) EXPECT_GT(w->getComponent<MeshCollider>()->triangleCount(), 0u);
    const auto zones = t.scene().findAll("RespawnZone");
    ASSERT_GT(zones.size(), 2u);
    for (Object* zone : zones) {
        auto* box = zone->getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        if (zone->name() == "RespawnZone_Below") continue;
        // Distance from each point of the centre line to the zone's box, in the zone's axes.
        for (float d = 0; d < t.path->length(); d += 1.f) {
            const glm::vec3 local = zone->transform().inverseTransformPoint(t.path->routePoint(d).position);
            const float dx = std::max(std::abs(local.x) - box->size().x * 0.5f, 0.f);
            const float dz = std::max(std::abs(local.z) - box->size().z * 0.5f, 0.f);
            ASSERT_GT(std::sqrt(dx * dx + dz * dz), t.builder->roadWidth * 0.5f)
                << zone->name() << " overlaps the road at " << d << " m";
        }
    }
}

// The first bend turns right at (10, 0, 90): banking lifts its outer (left) edge, and
// everything the cars meet or are put back on follows the tilted surface.
TEST(TrackBuilder, BankedRoadTiltsEverythingOnIt) {
    struct Case {
        float banking, width;
    } cases[] = {{0, 0}, {12, 0}, {25, 0}, {-10, 0}, {18, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("banking {} width {}", c.banking, c.width));
        BuiltTrack t(c.banking, c.width);
        ASSERT_TRUE(t.builder->built());
        PhysicsWorld& physics = t.scene().system<PhysicsWorld>();
        const glm::vec3 bend(10, 0, 90);
        const glm::vec3 along = t.path->routePoint(50 + std::sqrt(1700.f)).direction; // at that waypoint
        const glm::vec3 inside = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along)); // right: the bend's centre
        const auto road = physics.raycast(bend + glm::vec3(0, 5, 0), {0, -1, 0}, 10);
        ASSERT_TRUE(road);
        EXPECT_EQ(road->object().name(), "Road");
        const float half = (c.width != 0 ? c.width : t.builder->roadWidth) * 0.5f;
        EXPECT_NEAR(road->point.y, half * std::sin(glm::radians(std::abs(c.banking))), 0.05f)
            << "the road turns about its lower edge, which stays on the path";
        const float tilt = glm::degrees(std::acos(std::clamp(road->normal.y, -1.f, 1.f)));
        EXPECT_NEAR(tilt, std::abs(c.banking), 1.f);
        if (c.banking != 0) {
            EXPECT_EQ(glm::dot(road->normal, inside) > 0, c.banking > 0) << "a positive bank leans into the bend";
        }
        // Across the surface, the walls stand at the road's edges.
        const glm::vec3 across = glm::normalize(glm::cross(road->normal, along)); // toward the inside
        const glm::vec3 from = road->point + road->normal * 0.5f;
        for (float side : {-1.f, 1.f}) {
            const auto wall = physics.raycast(from, across * side, 30);
            ASSERT_TRUE(wall) << "side " << side;
            EXPECT_EQ(wall->object().tag(), "Wall");
            EXPECT_NEAR(wall->distance, half, 0.3f) << "side " << side;
        }
        // The checkpoint nearest the bend stands on the surface, leaning with it.
        Object* nearest = nullptr;
        for (Object* cp : t.scene().findAll("Checkpoint"))
            if (!nearest || glm::distance(cp->transform().position(), bend) < glm::distance(nearest->transform().position(), bend))
                nearest = cp;
        ASSERT_NE(nearest, nullptr);
        const auto below = physics.raycast(nearest->transform().position(), -nearest->transform().up(), 2);
        ASSERT_TRUE(below);
        EXPECT_NEAR(below->distance, 0.5f, 0.05f);
        EXPECT_GT(glm::dot(nearest->transform().up(), below->normal), std::cos(glm::radians(2.f)));
    }
}

} // namespace
} // namespace velox::test
