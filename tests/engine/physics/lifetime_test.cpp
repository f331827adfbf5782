#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

class PhysicsLifetimeTest : public ::testing::Test, public PhysicsWorldFixture {};

/// Copies of a car made at run time are bodies of their own, with their own colliders.
TEST_F(PhysicsLifetimeTest, CopiesOfABodyAreIndependentBodies) {
    ground(0);
    Rigidbody& original = box("Car", {0, 2, 0}, {1, 0.5f, 2}, 4);
    original.setCenterOfMass({0, -0.1f, 0.2f});
    Object& copy = w.scene().instantiate(original.object(), glm::vec3(5, 2, 0), glm::quat(1, 0, 0, 0));
    auto* rb = copy.getComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass(), 4.f);
    EXPECT_EQ(rb->centerOfMass(), glm::vec3(0, -0.1f, 0.2f));
    EXPECT_EQ(physics().bodyCount(), 2u);
    step(100);
    EXPECT_NEAR(copy.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(copy.transform().position().x, 5, 0.02f);
    EXPECT_NEAR(original.position().y, 0.25f, 0.02f);
}

/// Objects destroyed while touching, inside triggers, and a whole scene torn down with
/// contacts going on: nothing is reported to a destroyed object, nothing crashes.
TEST_F(PhysicsLifetimeTest, DestroyingThingsInContact) {
    Object& zone = staticBox("Zone", {0, 0, 0}, {6, 6, 6}, true);
    auto& zoneRec = zone.addComponent<ContactRecorder>();
    Rigidbody& a = box("A", {0, 0, 0});
    Rigidbody& b = box("B", {0, 1.2f, 0});
    Rigidbody& c = box("C", {2, 0, 0});
    for (Rigidbody* r : {&a, &b, &c}) r->setUseGravity(false);
    b.setVelocity({0, -1, 0}); // lands on A
    step(20);
    EXPECT_EQ(zoneRec.count("enter:A") + zoneRec.count("enter:B") + zoneRec.count("enter:C"), 3);
    w.scene().destroy(a.object());
    step(1);
    EXPECT_EQ(zoneRec.count("exit:A"), 1);
    EXPECT_EQ(physics().bodyCount(), 2u);
    w.scene().destroy(zone);
    step(3);
    EXPECT_EQ(physics().colliderCount(), 2u);
    // The scene (and its world) goes with B and C in contact.
    c.transform().setPosition(b.position() + glm::vec3(0.9f, 0, 0));
    step(2);
    w.engine.scenes().setActive(std::make_unique<Scene>(w.engine, "Next"));
    step(2);
}

/// A car kept across scene loads leaves the old scene's world and joins the new one's.
TEST_F(PhysicsLifetimeTest, KeptObjectMovesToTheOtherWorld) {
    Object& zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& zoneRec = zone.addComponent<ContactRecorder>();
    Rigidbody& rb = box("Keeper", {0, 0, 0});
    rb.setUseGravity(false);
    step(2);
    ASSERT_EQ(zoneRec.count("enter:Keeper"), 1);
    w.engine.keepAcrossLoads(rb.object());
    step(1);
    EXPECT_EQ(zoneRec.count("exit:Keeper"), 1) << "it left this scene's simulation";
    EXPECT_EQ(physics().bodyCount(), 0u);
    EXPECT_EQ(w.engine.scenes().persistent().system<PhysicsWorld>().bodyCount(), 1u);
    w.engine.scenes().setActive(std::make_unique<Scene>(w.engine, "Next"));
    step(2);
    w.engine.scenes().persistent().destroy(rb.object());
    step(1);
    EXPECT_EQ(w.engine.scenes().persistent().system<PhysicsWorld>().bodyCount(), 0u);
}

} // namespace
} // namespace velox::test
