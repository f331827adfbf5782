#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace velox::test {
namespace {

class QueriesTest : public ::testing::Test, public PhysicsWorldFixture {};

/// A wheel ray looks down through a trigger and an object on a masked layer to the road.
TEST_F(QueriesTest, RayIgnoresMaskedLayersAndTriggers) {
    Object& road = ground(0);
    road.setTag("Road");
    road.setLayer(3);
    staticBox("Zone", {0, 3, 0}, {4, 1, 4}, true).setLayer(3);       // trigger on a hit layer
    staticBox("Hidden", {0, 1.5f, 0}, {4, 0.5f, 4}).setLayer(5);     // solid on a masked layer
    step(1);
    const LayerMask mask = layerBit(3) | layerBit(0);
    auto hit = physics().raycast({0.3f, 6, 0.4f}, {0, -2, 0}, 10, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag(), "Road");
    EXPECT_EQ(&hit->object(), &road);
    EXPECT_NEAR(hit->distance, 6, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f) << "the road faces up";
    EXPECT_EQ(hit->rigidbody, nullptr);

    auto blocked = physics().raycast({0.3f, 6, 0.4f}, {0, -1, 0}, 10, kAllLayers);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->object().name(), "Hidden") << "with every layer the solid box is met first";
    EXPECT_FALSE(physics().raycast({0.3f, 6, 0.4f}, {0, -1, 0}, 5.9f, mask)) << "too short to reach the road";
    EXPECT_FALSE(physics().raycast({0.3f, 6, 0.4f}, {0, -1, 0}, 10, layerBit(7))) << "nothing on layer 7";

    // A body's part moved onto a layer of the mask is met by the next ray, without a step.
    Object& car = w.create("Car");
    car.transform().setPosition({0.3f, 4, 0.4f});
    car.addComponent<Rigidbody>().setUseGravity(false);
    Object& part = w.create("Part", &car.transform());
    part.addComponent<BoxCollider>().setSize({1, 1, 1});
    part.setLayer(5);
    step(1);
    ASSERT_TRUE(physics().raycast({0.3f, 6, 0.4f}, {0, -1, 0}, 10, mask));
    EXPECT_EQ(physics().raycast({0.3f, 6, 0.4f}, {0, -1, 0}, 10, mask)->tag(), "Road") << "the part is on a masked layer";
    part.setLayer(3);
    const auto onPart = physics().raycast({0.3f, 6, 0.4f}, {0, -1, 0}, 10, mask);
    ASSERT_TRUE(onPart);
    EXPECT_EQ(onPart->object().name(), "Part");
    part.setLayer(5);
    EXPECT_EQ(physics().raycast({0.3f, 6, 0.4f}, {0, -1, 0}, 10, mask)->tag(), "Road") << "and off it again";
}

/// Normals point back toward the ray on every face of a box, and the hit names the
/// collider on the child object even though it is part of a body.
TEST_F(QueriesTest, RayReportsFaceNormalAndTheBodysCollider) {
    Object& car = w.create("Car");
    car.setTag("Car");
    car.transform().setPosition({0, 5, 0});
    Rigidbody& rb = car.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    Object& front = w.create("Front", &car.transform());
    front.transform().setLocalPosition({0, 0, 2});
    front.setTag("Bumper");
    front.setLayer(2);
    front.addComponent<SphereCollider>().setRadius(0.5f);
    Object& main = w.create("Main", &car.transform());
    main.addComponent<BoxCollider>().setSize({2, 2, 2});
    step(1);
    struct Case {
        glm::vec3 origin, direction, normal;
        const char* object;
        float distance;
    } cases[] = {
        {{0, 5, -10}, {0, 0, 1}, {0, 0, -1}, "Main", 9},
        {{10, 5, 0}, {-1, 0, 0}, {1, 0, 0}, "Main", 9},
        {{0, 15, 0}, {0, -1, 0}, {0, 1, 0}, "Main", 9},
        {{0, 5, 10}, {0, 0, -1}, {0, 0, 1}, "Front", 7.5f},
    };
    for (const Case& c : cases) {
        auto hit = physics().raycast(c.origin, c.direction, 20);
        ASSERT_TRUE(hit) << c.object;
        EXPECT_EQ(hit->object().name(), c.object);
        EXPECT_EQ(hit->rigidbody, &rb);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.object;
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1, 1e-3f) << c.object;
    }
    auto past = physics().raycast({0, 5, 10}, {0, 0, -1}, 20, ~layerBit(2));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->object().name(), "Main") << "the masked child is skipped, the ray goes on to the next one";
    EXPECT_EQ(past->tag(), "Untagged") << "the tag is the collider's own object's";
}

TEST_F(QueriesTest, BadRaysAreRefusedAndLogged) {
    ground(0);
    step(1);
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 0}, 10));
    EXPECT_TRUE(w.logged("raycast refused"));
    EXPECT_FALSE(physics().raycast({0, std::nanf(""), 0}, {0, -1, 0}, 10));
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, -1, 0}, 0)) << "a ray of no length meets nothing";
    EXPECT_TRUE(physics().raycast({0, 1, 0}, {0, -1, 0}, INFINITY)) << "an endless ray is cut to the world's reach";
}

TEST_F(QueriesTest, OverlapBoxFindsCollidersOnMaskedLayersWithTriggersOnRequest) {
    Object& a = staticBox("A", {0, 0, 0}, {1, 1, 1});
    Object& trig = staticBox("Trig", {0.5f, 0, 0}, {1, 1, 1}, true);
    Object& far = staticBox("Far", {0, 0, 3}, {1, 1, 1});
    Object& other = staticBox("OtherLayer", {-0.5f, 0, 0}, {1, 1, 1});
    other.setLayer(9);
    Rigidbody& car = box("Car", {0, 1.2f, 0}, {1, 1, 1});
    car.setUseGravity(false);
    step(1);
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->object().name());
        return n;
    };
    const glm::quat none(1, 0, 0, 0);
    EXPECT_EQ(names(physics().overlapBox({0, 0, 0}, {1, 1, 1}, none)), (std::vector<std::string>{"A", "OtherLayer", "Car"}));
    EXPECT_EQ(names(physics().overlapBox({0, 0, 0}, {1, 1, 1}, none, kAllLayers, true)),
              (std::vector<std::string>{"A", "Trig", "OtherLayer", "Car"}));
    EXPECT_EQ(names(physics().overlapBox({0, 0, 0}, {1, 1, 1}, none, ~layerBit(9))), (std::vector<std::string>{"A", "Car"}));
    // A thin box beside A reaching along its own z misses it; turned 90° it reaches
    // along x, back into A.
    const glm::quat turned = Transform::quatFromEuler({0, 90, 0});
    EXPECT_TRUE(physics().overlapBox({2.2f, 0, 0}, {0.1f, 0.1f, 2}, none).empty());
    EXPECT_EQ(names(physics().overlapBox({2.2f, 0, 0}, {0.1f, 0.1f, 2}, turned)), (std::vector<std::string>{"A"}));
    (void)a;
    (void)trig;
    (void)far;
}

/// A capsule lies along the axis it is given.
TEST_F(QueriesTest, CapsuleAxisIsSelectable) {
    struct Case {
        int axis;
        glm::vec3 probe; // from far along this direction toward the centre
    } cases[] = {{0, {1, 0, 0}}, {1, {0, 1, 0}}, {2, {0, 0, 1}}};
    for (const Case& c : cases) {
        PhysicsWorldFixture f;
        Object& o = f.w.create("Capsule");
        auto& cap = o.addComponent<CapsuleCollider>();
        cap.setRadius(0.25f);
        cap.setHeight(3);
        cap.setDirection(c.axis);
        f.step(1);
        auto along = f.physics().raycast(c.probe * 10.f, -c.probe, 20);
        ASSERT_TRUE(along);
        EXPECT_NEAR(along->distance, 10 - 1.5f, 2e-3f) << "tip at half the height, axis " << c.axis;
        const glm::vec3 side = c.axis == 1 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        auto across = f.physics().raycast(side * 10.f, -side, 20);
        ASSERT_TRUE(across);
        EXPECT_NEAR(across->distance, 10 - 0.25f, 2e-3f) << "radius across, axis " << c.axis;
    }
}

/// A static box, turned a quarter round: hit on each face it is met on, with the face's
/// normal and the distance to it; a ray from inside or one too short hits nothing.
TEST_F(QueriesTest, RayMeetsAStaticTurnedBoxOnTheFaceItReaches) {
    Object& block = staticBox("Block", {0, 1, 0}, {4, 2, 2}); // x 4, y 2, z 2 before the turn
    block.transform().setEulerAngles({0, 90, 0});               // now 2 along x and 4 along z
    step(1);
    struct Case {
        glm::vec3 origin, direction;
        float length;
        bool hits;
        float distance;
        glm::vec3 normal;
    } cases[] = {
        {{10, 1, 0}, {-1, 0, 0}, 20, true, 9, {1, 0, 0}},
        {{-10, 1, 0}, {1, 0, 0}, 20, true, 9, {-1, 0, 0}},
        {{0, 1, 10}, {0, 0, -1}, 20, true, 8, {0, 0, 1}},
        {{0.5f, 10, 1.5f}, {0, -1, 0}, 20, true, 8, {0, 1, 0}},
        {{0.5f, -5, -1.5f}, {0, 1, 0}, 20, true, 5, {0, -1, 0}},
        {{10, 1, 10}, {-1, 0, -1}, 20, true, 9 * 1.41421356f, {1, 0, 0}}, // the corner side it reaches first
        {{0, 1, 0}, {1, 0, 0}, 20, false, 0, {}},                         // starts inside
        {{10, 1, 0}, {-1, 0, 0}, 8.9f, false, 0, {}},                     // stops short
        {{10, 1, 3}, {-1, 0, 0}, 20, false, 0, {}},                       // passes beside it
    };
    for (const Case& c : cases) {
        const auto hit = physics().raycast(c.origin, c.direction, c.length);
        ASSERT_EQ(hit.has_value(), c.hits) << "from (" << c.origin.x << ", " << c.origin.y << ", " << c.origin.z << ")";
        if (!hit) continue;
        EXPECT_EQ(&hit->object(), &block);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << "from (" << c.origin.x << ", " << c.origin.y << ", " << c.origin.z << ")";
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1, 1e-4f) << "from (" << c.origin.x << ", " << c.origin.y << ", " << c.origin.z << ")";
    }
}

/// A ray cast again where rays looked before sees the static solids as they are now:
/// moved (also from far away into its way), gone, switched off or newly placed; also a
/// ray cast in a region whose solids were looked up before the change.
TEST(RayAfterAChange, SeesTheStaticSolidsAsTheyAreNow) {
    struct Case {
        const char* change;
        glm::vec3 start; // of the post; beyond the ray's 10 m the first look misses it
        std::function<void(PhysicsWorldFixture&, Object& post)> apply;
        const char* hits; // nullptr: nothing
        float distance;
    };
    auto moveTo = [](glm::vec3 p) { return [p](PhysicsWorldFixture&, Object& post) { post.transform().setPosition(p); }; };
    const Case cases[] = {
        {"nothing", {0, 1, 5}, [](PhysicsWorldFixture&, Object&) {}, "Post", 4.5f},
        {"moved aside", {0, 1, 5}, moveTo({20, 1, 5}), nullptr, 0},
        {"moved nearer", {0, 1, 5}, moveTo({0, 1, 3}), "Post", 2.5f},
        {"moved in from far away", {0, 1, 80}, moveTo({0, 1, 5}), "Post", 4.5f},
        {"destroyed", {0, 1, 5}, [](PhysicsWorldFixture& f, Object& post) { f.w.scene().destroy(post); }, nullptr, 0},
        {"switched off", {0, 1, 5}, [](PhysicsWorldFixture&, Object& post) { post.getComponent<BoxCollider>()->setEnabled(false); },
         nullptr, 0},
        {"another placed in front", {0, 1, 5}, [](PhysicsWorldFixture& f, Object&) { f.staticBox("Crate", {0, 1, 2}, {1, 2, 1}); },
         "Crate", 1.5f},
    };
    for (const Case& c : cases) {
        PhysicsWorldFixture f;
        f.ground(0);
        Object& post = f.staticBox("Post", c.start, {1, 2, 1});
        f.step(1);
        ASSERT_EQ(f.physics().raycast({0, 1, 0}, {0, 0, 1}, 10).has_value(), c.start.z < 10) << c.change << ": the first look";
        const RayRegion before = f.physics().rayRegion({{{0, 1, 0}, {0, 0, 1}, 10}});
        c.apply(f, post);
        f.step(1);
        for (const bool inRegion : {false, true}) {
            const auto hit = inRegion ? before.raycast({0, 1, 0}, {0, 0, 1}, 10) : f.physics().raycast({0, 1, 0}, {0, 0, 1}, 10);
            ASSERT_EQ(hit.has_value(), c.hits != nullptr) << c.change << (inRegion ? " (in the region)" : "");
            if (!hit) continue;
            EXPECT_EQ(hit->object().name(), c.hits) << c.change << (inRegion ? " (in the region)" : "");
            EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.change << (inRegion ? " (in the region)" : "");
        }
    }
}

TEST_F(QueriesTest, ColliderCentreOffsetAndScale) {
    Object& o = w.create("Offset");
    o.transform().setPosition({0, 0, 0});
    o.transform().setLocalScale({2, 2, 2});
    auto& b = o.addComponent<BoxCollider>();
    b.setSize({1, 1, 1});
    b.setCenter({0, 1, 0}); // 2 m up once scaled
    step(1);
    auto hit = physics().raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3, 2e-3f) << "top face at centre 2 + half size 1";
    o.transform().setLocalScale({1, 1, 1});
    step(1);
    hit = physics().raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.5f, 2e-3f) << "rescaled at the next step";
}

} // namespace
} // namespace velox::test
