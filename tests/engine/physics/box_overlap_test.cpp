// Trigger boxes are met by a car's parts (boxes and capsules) in many steps of a race; the
// answer worked out from the shapes must be the exact one.

#include "engine/physics/box_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>

namespace velox::physics_detail {
namespace {

btTransform placed(const btVector3& at, const btVector3& axis = btVector3(0, 1, 0), btScalar degrees = 0) {
    return btTransform(btQuaternion(axis.normalized(), btRadians(degrees)), at);
}

/// Bullet's answers: its contact test (touching at distance 0 or less), and its distance
/// search between the shapes' cores (touching within their two margins; a capsule's is
/// its radius). Each slips now and then (a corner a centimetre or two deep; a box beside
/// a box reported apart while they overlap), so only where the two agree do they serve
/// as the yardstick.
std::optional<bool> bulletSaysTheyMeet(const btCollisionShape& shape, const btTransform& pose, btBoxShape& box, const btTransform& boxPose) {
    static btDefaultCollisionConfiguration config;
    static btCollisionDispatcher dispatcher(&config);
    static btDbvtBroadphase broadphase;
    static btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCollisionObject a, b;
    a.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    a.setWorldTransform(pose);
    b.setCollisionShape(&box);
    b.setWorldTransform(boxPose);
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool met = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                                 int) override {
            met = met || cp.getDistance() <= 0;
            return 0;
        }
    } touch;
    world.contactPairTest(&a, &b, touch);
    const auto& convex = static_cast<const btConvexShape&>(shape);
    btGjkEpaSolver2::sResults results;
    const bool byDistance = !btGjkEpaSolver2::Distance(&convex, pose, &box, boxPose, btVector3(1, 0, 0), results) ||
                            results.distance <= convex.getMargin() + box.getMargin();
    if (touch.met != byDistance) return std::nullopt;
    return touch.met;
}

struct Case {
    const char* what;
    std::shared_ptr<btCollisionShape> shape;
    btTransform pose;
    bool meets;
};

// The trigger: a 4 × 2 × 6 box turned 30° about the vertical, at (10, 1, -5).
const btVector3 kHalf(2, 1, 3);
const btTransform kTrigger = placed({10, 1, -5}, {0, 1, 0}, 30);

btVector3 inTrigger(const btVector3& local) { return kTrigger * local; }

TEST(BoxOverlap, BoxesAndCapsulesAgainstATurnedBox) {
    auto cube = std::make_shared<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    auto thin = std::make_shared<btBoxShape>(btVector3(3.f, 0.05f, 0.05f));
    auto capsule = std::make_shared<btCapsuleShapeX>(0.3f, 2.1f); // a car's bumper
    const btQuaternion trigger = kTrigger.getRotation();
    const Case cases[] = {
        {"cube deep inside", cube, btTransform(trigger, inTrigger({0, 0, 0})), true},
        {"cube past the long side by 1 cm", cube, btTransform(trigger, inTrigger({2.51f, 0, 0})), false},
        {"cube into the long side by 1 cm", cube, btTransform(trigger, inTrigger({2.49f, 0, 0})), true},
        {"cube turned 45°, its edge into the end face", cube,
         btTransform(trigger * btQuaternion(btVector3(0, 1, 0), btRadians(45)), inTrigger({0, 0, 3.69f})), true},
        {"cube turned 45°, its edge short of the end face", cube,
         btTransform(trigger * btQuaternion(btVector3(0, 1, 0), btRadians(45)), inTrigger({0, 0, 3.72f})), false},
        // Two long edges crossing above a corner: only an edge-edge axis parts them.
        {"rod crossing past a top edge", thin,
         btTransform(trigger * btQuaternion(btVector3(0, 0, 1), btRadians(45)) * btQuaternion(btVector3(0, 1, 0), btRadians(90)),
                     inTrigger({2.2f, 1.2f, 0})),
         false},
        {"capsule beside the long side within its radius", capsule, btTransform(trigger, inTrigger({0, 0, 3.25f})), true},
        {"capsule beside the long side past its radius", capsule, btTransform(trigger, inTrigger({0, 0, 3.35f})), false},
        {"capsule end near a corner, within its radius", capsule, btTransform(trigger, inTrigger({3.2f, 0.9f, 3.1f})), true},
        {"capsule end near a corner, past its radius", capsule, btTransform(trigger, inTrigger({3.25f, 1.2f, 3.2f})), false},
        {"capsule right through", capsule, btTransform(trigger * btQuaternion(btVector3(0, 0, 1), btRadians(70)), inTrigger({1, 0, 0})),
         true},
    };
    btBoxShape box(kHalf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<bool> meets = meetsBox(*c.shape, c.pose, kHalf, kTrigger);
        ASSERT_TRUE(meets.has_value());
        EXPECT_EQ(*meets, c.meets);
        EXPECT_EQ(bulletSaysTheyMeet(*c.shape, c.pose, box, kTrigger), std::optional<bool>(c.meets)) << "the case itself";
    }
    btSphereShape ball(1);
    EXPECT_FALSE(meetsBox(ball, kTrigger, kHalf, kTrigger).has_value()) << "other shapes are left to the contact test";
}

// Random boxes and capsules near the trigger: the same answer as Bullet's wherever a few
// centimetres more or less of the trigger would not change that answer.
TEST(BoxOverlap, AgreesWithBulletOverRandomPlacements) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> around(-5.f, 5.f), unit(-1.f, 1.f), size(0.05f, 2.f), angle(0.f, 360.f);
    btBoxShape box(kHalf);
    int met = 0, missed = 0;
    for (int i = 0; i < 3000; ++i) {
        std::unique_ptr<btCollisionShape> shape;
        if (i % 2 == 0) shape = std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random)));
        else shape = std::make_unique<btCapsuleShape>(size(random) * 0.5f, size(random) * 2.f);
        btVector3 axis(unit(random), unit(random), unit(random));
        if (axis.length2() < 1e-4f) axis = btVector3(0, 1, 0);
        const btTransform pose = placed(inTrigger({around(random), around(random) * 0.5f, around(random)}), axis, angle(random));
        const bool ours = *meetsBox(*shape, pose, kHalf, kTrigger);
        // Bullet rounds a box's corners and edges by its margins (4 cm each), where this
        // test takes the box as it stands: placements whose answer hangs on that are
        // left out.
        const btVector3 band(0.08f, 0.08f, 0.08f);
        if (*meetsBox(*shape, pose, kHalf + band, kTrigger) != *meetsBox(*shape, pose, kHalf - band, kTrigger)) continue;
        const std::optional<bool> bullet = bulletSaysTheyMeet(*shape, pose, box, kTrigger);
        if (!bullet) continue;
        ASSERT_EQ(ours, *bullet) << "placement " << i;
        (ours ? met : missed)++;
    }
    EXPECT_GT(met, 300);
    EXPECT_GT(missed, 300);
}

TEST(BoxOverlap, SegmentDistanceToABox) {
    const btVector3 half(1, 2, 3);
    struct Seg {
        const char* what;
        btVector3 a, b;
        float squared;
    } cases[] = {
        {"inside", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0},
        {"crossing a face", {0, 0, 0}, {5, 0, 0}, 0},
        {"parallel to a face, 1 m off", {2, -1, 0}, {2, 1, 0}, 1},
        {"passing a corner diagonally", {3, 2, 4}, {1, 4, 4}, 3},
        {"a point", {1, 2, 6}, {1, 2, 6}, 9},
        {"ending short of an edge", {4, 5, 0}, {2, 3, 0}, 2},
    };
    for (const Seg& s : cases) {
        SCOPED_TRACE(s.what);
        EXPECT_NEAR(segmentToBoxSquared(s.a, s.b, half), s.squared, 1e-5f);
        EXPECT_NEAR(segmentToBoxSquared(s.b, s.a, half), s.squared, 1e-5f) << "either way round";
    }
}

} // namespace
} // namespace velox::physics_detail
