#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velox::test {
namespace {

constexpr float kTol = 1e-3f;

class RigidbodyTest : public ::testing::Test, public PhysicsWorldFixture {};

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

/// The everyday case: a box falls onto a road mesh and settles with its bottom on the
/// surface, straight below where it started; so does one dropped into the running world
/// once the first has settled.
TEST_F(RigidbodyTest, BoxDroppedOnMeshComesToRestOnTheSurface) {
    ground(0.5f);
    Rigidbody& rb = box("Crate", {1.3f, 4.f, -2.2f}, {1.f, 0.6f, 2.f});
    step(150); // 3 s
    EXPECT_NEAR(rb.position().y, 0.5f + 0.3f, 0.02f) << "bottom face on the mesh at y = 0.5";
    EXPECT_NEAR(rb.position().x, 1.3f, 0.02f);
    EXPECT_NEAR(rb.position().z, -2.2f, 0.02f);
    EXPECT_LT(rb.speed(), 0.05f);
    EXPECT_NEAR(glm::dot(rb.transform().up(), glm::vec3(0, 1, 0)), 1.f, 1e-3f) << "landed flat";

    Rigidbody& late = box("Late crate", {-4.f, 4.f, 3.f}, {1.f, 0.6f, 2.f});
    step(150);
    EXPECT_NEAR(late.position().y, 0.5f + 0.3f, 0.02f) << "the late one lands on the mesh too";
    EXPECT_LT(late.speed(), 0.05f);
}

// A static collider's surface: a box slid across it keeps going on a frictionless one and
// stops on a rough one; one dropped on it bounces as much as the bouncier surface, even
// though the box's own surface does not bounce at all.
TEST(ColliderSurface, FrictionAndBounceOfAStaticCollider) {
    struct Case {
        const char* what;
        float friction, restitution;
        bool keepsSliding, bounces;
    } cases[] = {
        {"rough, dead", 0.5f, 0, false, false},
        {"smooth", 0, 0, true, false},
        {"bouncy", 0.5f, 0.6f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorldFixture f;
        Object& floor = f.w.create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        auto& surface = floor.addComponent<BoxCollider>();
        surface.setSize({200, 1, 200});
        surface.setFriction(c.friction);
        surface.setRestitution(c.restitution);
        Rigidbody& slider = f.box("Slider", {0, 0.5f, 0});
        slider.setVelocity({8, 0, 0});
        Rigidbody& dropped = f.box("Dropped", {20, 3, 20});
        double highestAfterBounce = 0;
        bool landed = false;
        for (int i = 0; i < 100; ++i) {
            f.step(1);
            if (dropped.velocity().y > 0.5f) landed = true;
            if (landed) highestAfterBounce = std::max<double>(highestAfterBounce, dropped.position().y);
        }
        EXPECT_EQ(slider.speed() > 5.f, c.keepsSliding) << "speed " << slider.speed();
        EXPECT_EQ(highestAfterBounce > 1.0, c.bounces) << "rose to " << highestAfterBounce;
    }
}

TEST_F(RigidbodyTest, FallsUnderGravityOnlyWhenAsked) {
    Rigidbody& falling = box("Falling", {0, 10, 0});
    Rigidbody& floating = box("Floating", {5, 10, 0});
    floating.setUseGravity(false);
    step(50); // 1 s of free fall: v = g t
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(floating.position().y, 10.f, kTol);
}

/// Pausing a car freezes its body and resuming gives back the saved velocity.
TEST_F(RigidbodyTest, KinematicFreezesAndDynamicResumes) {
    Rigidbody& rb = box("Car", {0, 20, 0});
    rb.setUseGravity(false);
    rb.setVelocity({3, 0, 0});
    step(10);
    const glm::vec3 saved = rb.velocity();
    const glm::vec3 frozenAt = rb.position();
    rb.setKinematic(true);
    EXPECT_TRUE(rb.isKinematic());
    rb.setUseGravity(true);
    rb.addForce({100, 0, 0}); // forces do nothing to a frozen body
    step(25);
    expectNear(rb.position(), frozenAt, kTol, "a kinematic body does not move");
    expectNear(rb.velocity(), glm::vec3(0.f), kTol, "and reads no velocity");

    rb.setKinematic(false);
    rb.setVelocity(saved);
    expectNear(rb.velocity(), saved, kTol, "velocity restored exactly");
    step(25); // 0.5 s: 1.5 m along x, and gravity works again
    EXPECT_NEAR(rb.position().x, frozenAt.x + 1.5f, 0.01f);
    EXPECT_LT(rb.position().y, frozenAt.y - 1.f);
}

TEST_F(RigidbodyTest, KinematicBodyStillStopsOthers) {
    Rigidbody& wall = box("Wall", {0, 0, 3}, {4, 4, 1});
    wall.setKinematic(true);
    Rigidbody& ball = box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    for (Rigidbody* r : {&wall, &ball}) r->setUseGravity(false);
    ball.setVelocity({0, 0, 5});
    step(50);
    EXPECT_LT(ball.position().z, 3.f - 0.5f + 0.05f) << "the ball stopped at the frozen wall";
    EXPECT_NEAR(wall.position().z, 3.f, kTol);
}

/// The centre of mass is the point the body turns about: spinning a body keeps its
/// centre of mass in place while the object's origin circles it.
TEST_F(RigidbodyTest, CentreOfMassIsThePivotOfRotation) {
    struct Case {
        glm::vec3 com;
    } cases[] = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 0, -0.5f}}};
    for (const Case& c : cases) {
        PhysicsWorldFixture f;
        Rigidbody& rb = f.box("Spinner", {2, 5, 0}, {2, 0.5f, 2});
        rb.setUseGravity(false);
        rb.setAngularDrag(0);
        rb.setCenterOfMass(c.com);
        const glm::vec3 pivot = rb.worldCenterOfMass();
        expectNear(rb.position(), glm::vec3(2, 5, 0), kTol, "changing the centre of mass does not move the body");
        rb.setAngularVelocity({0, glm::half_pi<float>(), 0}); // a quarter turn per second
        f.step(50);
        expectNear(rb.worldCenterOfMass(), pivot, 0.01f, "pivot stays put");
        const glm::vec3 expectedOrigin = pivot + glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)) * -c.com;
        expectNear(rb.position(), expectedOrigin, 0.02f, "origin circles the pivot");
    }
}

TEST_F(RigidbodyTest, CentreOfMassCanChangeWhileMoving) {
    Rigidbody& rb = box("Car", {0, 5, 0}, {1, 0.5f, 2});
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 2});
    step(5);
    const glm::vec3 before = rb.position();
    rb.setCenterOfMass({0, -0.2f, 0.5f});
    expectNear(rb.position(), before, kTol, "no jump when the centre of mass moves");
    step(5);
    EXPECT_NEAR(rb.position().z, before.z + 0.2f, 0.01f) << "keeps its velocity";
    expectNear(rb.centerOfMass(), glm::vec3(0, -0.2f, 0.5f), 0, "reads back");
}

/// Forces in world and body axes on a body turned 90° to the right (forward = +x).
TEST_F(RigidbodyTest, ForcesInWorldAndBodyAxes) {
    struct Case {
        const char* what;
        void (*apply)(Rigidbody&);
        glm::vec3 velocity;        // after one 0.02 s step, mass 2
        glm::vec3 angularSign;     // sign of each angular velocity component (0: none)
    } cases[] = {
        {"world force", [](Rigidbody& r) { r.addForce({0, 0, 100}); }, {0, 0, 1}, {0, 0, 0}},
        {"relative force pushes along the body's forward", [](Rigidbody& r) { r.addRelativeForce({0, 0, 100}); }, {1, 0, 0}, {0, 0, 0}},
        {"impulse", [](Rigidbody& r) { r.addForce({0, 4, 0}, ForceMode::Impulse); }, {0, 2, 0}, {0, 0, 0}},
        {"velocity change ignores mass", [](Rigidbody& r) { r.addForce({0, 0, 3}, ForceMode::VelocityChange); }, {0, 0, 3}, {0, 0, 0}},
        {"acceleration ignores mass", [](Rigidbody& r) { r.addForce({50, 0, 0}, ForceMode::Acceleration); }, {1, 0, 0}, {0, 0, 0}},
        {"world torque", [](Rigidbody& r) { r.addTorque({0, 10, 0}); }, {0, 0, 0}, {0, 1, 0}},
        {"relative torque about the body's right axis (world -z)", [](Rigidbody& r) { r.addRelativeTorque({10, 0, 0}); }, {0, 0, 0}, {0, 0, -1}},
        // front end at world +x: torque r × F = (1, 0, 0) × (0, 100, 0) along +z
        {"upward force at the front end lifts and pitches",
         [](Rigidbody& r) { r.addForceAtPosition({0, 100, 0}, r.transformPoint({0, 0, 1})); }, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        PhysicsWorldFixture f;
        Rigidbody& rb = f.box("Car", {0, 5, 0}, {1, 0.5f, 2}, 2.f);
        rb.setUseGravity(false);
        rb.setAngularDrag(0);
        rb.transform().setEulerAngles({0, 90, 0});
        f.step(1); // take the rotation over
        c.apply(rb);
        f.step(1);
        expectNear(rb.velocity(), c.velocity, 1e-3f, c.what);
        const glm::vec3 w = rb.angularVelocity();
        for (int i = 0; i < 3; ++i) {
            if (c.angularSign[i] == 0) EXPECT_NEAR(w[i], 0, 1e-4f) << c.what << " axis " << i;
            else EXPECT_GT(w[i] * c.angularSign[i], 1e-3f) << c.what << " axis " << i;
        }
    }
}

TEST_F(RigidbodyTest, BodyAndWorldConversions) {
    Rigidbody& rb = box("Car", {1, 2, 3});
    rb.setUseGravity(false);
    rb.transform().setEulerAngles({0, 90, 0}); // forward = +x, right = -z
    expectNear(rb.transformDirection({0, 0, 1}), {1, 0, 0}, kTol, "forward");
    expectNear(rb.transformDirection({1, 0, 0}), {0, 0, -1}, kTol, "right");
    expectNear(rb.transformPoint({0, 0, 2}), {3, 2, 3}, kTol, "point ahead");
    expectNear(rb.inverseTransformPoint({3, 2, 3}), {0, 0, 2}, kTol, "back to body");
    expectNear(rb.inverseTransformDirection({0, 0, -1}), {1, 0, 0}, kTol, "world -z is body right");
    rb.setVelocity({2, 0, 0});
    expectNear(rb.localVelocity(), {0, 0, 2}, kTol, "moving forward in body axes");
    EXPECT_NEAR(rb.speed(), 2, kTol);
    rb.setAngularVelocity({0, 1, 0});
    expectNear(rb.pointVelocity(rb.position() + glm::vec3(0, 0, 1)), {3, 0, 0}, kTol, "spin adds ω × r");
}

/// Steering turns the body through the simulation: the rotation is there at once and
/// the body keeps its place and velocity.
TEST_F(RigidbodyTest, MoveRotationTurnsAboutTheOrigin) {
    Rigidbody& rb = box("Car", {0, 5, 0});
    rb.setUseGravity(false);
    rb.setCenterOfMass({0, 0, 0.5f});
    rb.setVelocity({0, 0, 1});
    step(1);
    const glm::vec3 at = rb.position();
    rb.moveRotation(rb.rotation() * Transform::quatFromEuler({0, 30, 0}));
    EXPECT_NEAR(rb.transform().eulerAngles().y, 30, 0.01f);
    expectNear(rb.position(), at, kTol, "turned in place");
    step(1);
    EXPECT_NEAR(rb.transform().eulerAngles().y, 30, 0.01f) << "the simulation kept the new heading";
    expectNear(rb.velocity(), {0, 0, 1}, kTol, "velocity untouched");
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Rigidbody& rb = box("Car", {0, 5, 0});
    rb.setUseGravity(false);
    rb.setVelocity({1, 0, 0});
    step(1);
    rb.transform().setPosition({10, 1, 10});
    step(1);
    expectNear(rb.position(), {10.02f, 1, 10}, kTol, "placed where the code put it, then moved on");
    expectNear(rb.velocity(), {1, 0, 0}, kTol, "keeps its velocity");
}

TEST_F(RigidbodyTest, ChildCollidersShapeTheBody) {
    ground(0);
    Object& car = w.create("Car");
    car.transform().setPosition({0, 3, 0});
    Rigidbody& rb = car.addComponent<Rigidbody>();
    Object& bodyShape = w.create("Body", &car.transform());
    bodyShape.transform().setLocalPosition({0, 0.5f, 0});
    bodyShape.addComponent<BoxCollider>().setSize({1, 1, 1});
    step(150);
    EXPECT_NEAR(rb.position().y, 0.f, 0.02f) << "the child box (0.5 m above the origin) rests on the ground";
    EXPECT_EQ(bodyShape.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
}

/// Bad numbers are refused at the door and never reach the simulation.
TEST_F(RigidbodyTest, NonFiniteInputIsRefusedAndLogged) {
    Rigidbody& rb = box("Car", {0, 5, 0});
    rb.setUseGravity(false);
    const float nan = std::nanf("");
    rb.addForce({nan, 0, 0});
    rb.addForceAtPosition({0, 1, 0}, {nan, 0, 0});
    rb.addTorque({0, INFINITY, 0});
    rb.setVelocity({nan, 1, 1});
    rb.setCenterOfMass({nan, 0, 0});
    rb.setMass(-1);
    step(5);
    EXPECT_TRUE(w.logged("refused a non-finite force"));
    EXPECT_TRUE(std::isfinite(rb.position().x) && std::isfinite(rb.velocity().x));
    expectNear(rb.position(), {0, 5, 0}, kTol, "nothing moved it");
    EXPECT_EQ(rb.mass(), 1.f);
    rb.transform().setPosition({nan, 0, 0});
    step(1);
    EXPECT_TRUE(w.logged("non-finite place"));
    EXPECT_TRUE(std::isfinite(rb.position().x)) << "the body stayed where it was and put its object back";
}

/// Finite but absurd input can still overflow the simulation: the body is put back to
/// its last finite state and the world goes on.
TEST_F(RigidbodyTest, BodyThatGoesNonFiniteIsReset) {
    Rigidbody& rb = box("Rocket", {0, 5, 0});
    rb.setUseGravity(false);
    step(2);
    rb.setMass(1e-6f);
    rb.addForce({3e38f, 0, 0});
    step(1);
    EXPECT_TRUE(w.logged("went non-finite"));
    expectNear(rb.position(), {0, 5, 0}, kTol, "back where it was");
    EXPECT_TRUE(std::isfinite(rb.velocity().x));
    rb.setMass(1);
    rb.setVelocity({1, 0, 0});
    step(1);
    EXPECT_NEAR(rb.position().x, 0.02f, kTol) << "and it simulates normally afterwards";
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorld) {
    Rigidbody& rb = box("Car", {0, 5, 0});
    step(1);
    EXPECT_EQ(physics().bodyCount(), 1u);
    rb.object().setActive(false);
    EXPECT_EQ(physics().bodyCount(), 0u);
    const float y = rb.position().y;
    step(10);
    EXPECT_EQ(rb.position().y, y) << "an inactive body does not fall";
    rb.object().setActive(true);
    step(10);
    EXPECT_LT(rb.position().y, y);
}

} // namespace
} // namespace velox::test
