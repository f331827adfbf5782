// Rays cast in a region of the world must get the answers the world's own rays get, to
// the last bit: the same collider, distance and normal, on meshes, boxes and bodies,
// whether the ray lies inside the region or reaches out of it.

#include "physics_fixture.h"
#include "track_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>

namespace velox::test {
namespace {

/// A track's static solids as colliders (a rising and falling road round a loop, a wall
/// along it, bumpy ground, a ground box under everything, a few props) and two cars.
struct RegionTrack : PhysicsWorldFixture {
    Rigidbody* car = nullptr;
    Rigidbody* other = nullptr;

    RegionTrack() {
        staticBox("Ground box", {0, -6, 0}, {400, 2, 400});
        for (const Mesh& mesh : {loopRoad(2.f), wall(), bumpyGround()}) {
            std::vector<glm::vec3> vertices;
            for (const btVector3& v : mesh.vertices) vertices.emplace_back(v.x(), v.y(), v.z());
            w.create(mesh.name).addComponent<MeshCollider>().setMesh(std::move(vertices), mesh.indices);
        }
        for (int i = 0; i < 6; ++i) staticBox("Prop " + std::to_string(i), {150.f - 1.5f * i, 1, 3.f * i}, {1, 1.2f, 1});
        car = &box("Car", {150, 1, 0}, {1.8f, 0.6f, 4});
        other = &box("Other car", {152, 1, 5}, {1.8f, 0.6f, 4});
        for (Rigidbody* b : {car, other}) b->setUseGravity(false);
        step(1);
    }
};

void expectSameHit(const std::optional<RaycastHit>& byRegion, const std::optional<RaycastHit>& byWorld, const std::string& ray) {
    ASSERT_EQ(byRegion.has_value(), byWorld.has_value()) << ray;
    if (!byWorld) return;
    EXPECT_EQ(byRegion->collider, byWorld->collider) << ray;
    EXPECT_EQ(byRegion->distance, byWorld->distance) << ray;
    EXPECT_EQ(byRegion->normal, byWorld->normal) << ray;
    EXPECT_EQ(byRegion->point, byWorld->point) << ray;
}

/// A car's look ahead and its wheels, at random places round the road and over the
/// ground: rays from a few points of the car, level, slanting and straight down, some
/// reaching out of the region the others were cast in.
TEST(RayRegion, RaysInsideAndOutOfARegionMeetWhatTheWorldsRaysMeet) {
    RegionTrack track;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    int rays = 0, hitsInside = 0, hitsOutside = 0;
    for (int place = 0; place < 300; ++place) {
        // Round the loop (on the road, by the wall, over the props) or over the ground.
        const float a = 6.2831853f * unit(random);
        glm::vec3 at = place % 4 == 3 ? glm::vec3(-38 + 76 * unit(random), 1.5f, -38 + 76 * unit(random))
                                      : glm::vec3(150 * std::cos(a), 8 * std::sin(3 * a) + 0.4f, 90 * std::sin(a));
        at += glm::vec3(-6 + 12 * unit(random), -0.3f + unit(random), -6 + 12 * unit(random));
        const glm::vec3 ahead = glm::normalize(glm::vec3(-1 + 2 * unit(random), -0.2f + 0.3f * unit(random), -1 + 2 * unit(random)));
        const glm::vec3 side = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
        const float reach = 2 + 10 * unit(random);
        const glm::vec3 left = at - side, right = at + side;
        PhysicsWorld& physics = track.physics();
        // The region of the first five rays (the last, refused, spans nothing); the others
        // reach out of it.
        const Ray inRegion[] = {{left, ahead - 0.4f * side, reach}, {right, ahead + 0.4f * side, reach}, {at, ahead, reach},
                                {left, {0, -1, 0}, 1.5f},           {right, {0, -1, 0}, 1.5f},           {at, {0, 0, 0}, 5}};
        const RayRegion region = physics.rayRegion({inRegion[0], inRegion[1], inRegion[2], inRegion[3], inRegion[4], inRegion[5]});
        const Ray outOfRegion[] = {{at, ahead, 3 * reach}, {at, {0, -1, 0}, 20}, {left, -ahead, reach}};
        for (const bool inside : {true, false}) {
            for (const Ray& r : inside ? std::span<const Ray>(inRegion, 5) : std::span<const Ray>(outOfRegion)) {
                for (const Rigidbody* passThrough : {static_cast<const Rigidbody*>(nullptr), static_cast<const Rigidbody*>(track.car)}) {
                    const auto byRegion = region.raycast(r.origin, r.direction, r.length, kAllLayers, passThrough);
                    const auto byWorld = physics.raycast(r.origin, r.direction, r.length, kAllLayers, passThrough);
                    expectSameHit(byRegion, byWorld,
                                  "place " + std::to_string(place) + ", ray from (" + std::to_string(r.origin.x) + ", " +
                                      std::to_string(r.origin.y) + ", " + std::to_string(r.origin.z) + ")");
                    (inside ? hitsInside : hitsOutside) += byWorld ? 1 : 0;
                    rays += inside ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(hitsInside, 600) << "rays inside regions must meet solids often enough to compare (of " << rays << ")";
    EXPECT_GT(hitsOutside, 600) << "and rays reaching out of them";
}

} // namespace
} // namespace velox::test
