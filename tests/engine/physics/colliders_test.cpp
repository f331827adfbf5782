/*
 * Checks how colliders enter and leave the physics world: which shapes are refused, what switching
 * them off does, which body owns them, and how they load from data. The tests build objects
 * through the fixture, step the simulation, then probe mostly with a downward ray, which cannot
 * hit a collider that takes no part. Refusals are also looked up in the log. Some checks
 * deliberately run without a step in between, to show that the answer is already current.
 */
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace velox::test {
namespace {

class CollidersTest : public ::testing::Test, public PhysicsWorldFixture {};

TEST_F(CollidersTest, BadShapesAreRefusedLoggedAndTakeNoPart) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*make)(Object&);
        const char* message;
    } cases[] = {
        {"EmptyMesh", [](Object& o) { o.addComponent<MeshCollider>(); }, "no triangles"},
        {"BadIndex", [](Object& o) { o.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}); }, "outside"},
        {"NanVertex", [](Object& o) { o.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, NAN, 0}, {0, 0, 1}}, {0, 1, 2}); }, "not finite"},
        {"NegativeCapsule", [](Object& o) { o.addComponent<CapsuleCollider>().setHeight(-1); }, "not negative"},
        {"BadAxis", [](Object& o) { o.addComponent<CapsuleCollider>().setDirection(3); }, "direction 3"},
        {"NegativeBox", [](Object& o) { o.addComponent<BoxCollider>().setSize({1, -1, 1}); }, "not negative"},
        {"NegativeSphere", [](Object& o) { o.addComponent<SphereCollider>().setRadius(-0.5f); }, "not negative"},
    };
    for (const Case& c : cases) {
        // A new world per case keeps the logs apart: three cases expect "not negative", so in a
        // shared log the first would satisfy the other two.
        PhysicsWorldFixture f;
        Object& o = f.w.create(c.name);
        c.make(o);
        f.step(2);
        EXPECT_TRUE(f.w.logged(c.message)) << c.name;
        EXPECT_TRUE(f.w.logged(c.name)) << "the message names the object";
        // The ray comes down inside the triangle the mesh cases use (0.2 + 0.2 < 1), so a mesh
        // that was accepted would be hit.
        EXPECT_FALSE(f.physics().raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10)) << c.name;
    }
}

TEST_F(CollidersTest, NonFiniteCentreIsRefusedAndTheOldOneKept) {
    auto& b = staticBox("Box", {0, 0, 0}, {1, 1, 1}).getComponent<BoxCollider>()[0];
    b.setCenter({0, 1, 0});
    b.setCenter({0, NAN, 0});
    EXPECT_TRUE(w.logged("refused a non-finite centre"));
    EXPECT_EQ(b.center(), glm::vec3(0, 1, 0));
    step(1);
    auto hit = physics().raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    // The kept centre at 1 plus half the height, 0.5; a centre fallen back to 0 would give 0.5.
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
}

TEST_F(CollidersTest, MeshUnderARigidbodyIsRefused) {
    Object& o = w.create("Kart");
    o.addComponent<Rigidbody>().setUseGravity(false);
    std::vector<glm::vec3> v;
    std::vector<int> i;
    flatGrid(1, 1, 0, v, i);
    o.addComponent<MeshCollider>().setMesh(v, i);
    step(1);
    EXPECT_TRUE(w.logged("static only"));
    EXPECT_FALSE(physics().raycast({0.1f, 5, 0.1f}, {0, -1, 0}, 10));
}

/// A disabled collider takes no part; enabling it again brings it back.
TEST_F(CollidersTest, DisabledColliderTakesNoPart) {
    Object& wall = staticBox("Wall", {0, 0, 0}, {1, 1, 1});
    auto* c = wall.getComponent<BoxCollider>();
    step(1);
    ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10));
    c->setEnabled(false);
    // No step since the switch: queries must see it at once.
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(physics().overlapBox({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0)).empty());
    wall.setActive(true);
    c->setEnabled(true);
    EXPECT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10));
    wall.setActive(false);
    // The collider itself is still enabled here, so the object's state alone takes it out.
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10)) << "inactive object";
}

/// Colliders belong to the nearest body above them; removing that body hands them to
/// the next one up, or makes them static.
TEST_F(CollidersTest, CollidersBelongToTheNearestBodyAbove) {
    Object& truck = w.create("Truck");
    Rigidbody& outer = truck.addComponent<Rigidbody>();
    Object& trailer = w.create("Trailer", &truck.transform());
    Rigidbody& inner = trailer.addComponent<Rigidbody>();
    Object& box = w.create("Box", &trailer.transform());
    auto& c = box.addComponent<BoxCollider>();
    Object& cab = w.create("Cab", &truck.transform());
    auto& cabCollider = cab.addComponent<SphereCollider>();
    EXPECT_EQ(c.attachedRigidbody(), &inner) << "known before the world has placed it";
    step(1);
    EXPECT_EQ(c.attachedRigidbody(), &inner);
    EXPECT_EQ(cabCollider.attachedRigidbody(), &outer);
    inner.setEnabled(false);
    step(1);
    EXPECT_EQ(c.attachedRigidbody(), &outer);
    outer.setEnabled(false);
    step(1);
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
    // Both bodies are off at this point; only the trailer's comes back, and the box no longer sits
    // below it.
    box.transform().setParent(nullptr);
    inner.setEnabled(true);
    step(1);
    EXPECT_EQ(c.attachedRigidbody(), nullptr) << "moved out from under the trailer";
}

/// The track builder's road comes from data: a list of points and a list of indices.
TEST_F(CollidersTest, MeshFromDataFile) {
    const std::string path = ::testing::TempDir() + "velox_mesh_scene.json";
    {
        // The inner scope closes the stream, so the whole text is on disk before the scene loads.
        std::ofstream out(path);
        out << R"({ "name": "MeshScene", "objects": [
            { "name": "Road", "tag": "Road", "position": [0, 1, 0], "components": [
              { "type": "MeshCollider",
                "vertices": [[-5, 0, -5], [5, 0, -5], [-5, 0, 5], [5, 0, 5]],
                "indices": [0, 2, 1, 1, 2, 3] } ] },
            { "name": "Crate", "position": [0, 4, 0], "components": [
              { "type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0] },
              { "type": "Rigidbody", "mass": 3, "centerOfMass": [0, 0.5, 0] } ] } ] })";
    }
    // An empty string means success; otherwise the assertion prints the returned text.
    ASSERT_EQ(w.engine.scenes().loadFileNow(path), "");
    std::remove(path.c_str());
    step(100);
    Object* crate = w.scene().find("Crate");
    ASSERT_TRUE(crate);
    auto* rb = crate->getComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass(), 3.f);
    // The box's centre is 0.5 above the crate's origin and its half height is 0.5, so the origin
    // is its underside and rests at the road's height, 1.
    EXPECT_NEAR(crate->transform().position().y, 1, 0.02f) << "resting on the road loaded from data";
    // At x = z = 2 the ray clears the crate, which reaches only 0.5 from the middle.
    auto hit = w.scene().system<PhysicsWorld>().raycast({2, 5, 2}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag(), "Road");
}

} // namespace
} // namespace velox::test
