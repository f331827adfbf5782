#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

class EventsTest : public ::testing::Test, public PhysicsWorldFixture {
protected:
    /// A car-like body: recorder on the root (with the body), its collider on a child.
    Rigidbody& car(const std::string& name, const glm::vec3& at, ContactRecorder*& rootRec, ContactRecorder*& childRec) {
        Object& root = w.create(name);
        root.setTag("Car");
        root.transform().setPosition(at);
        Rigidbody& rb = root.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        rootRec = &root.addComponent<ContactRecorder>();
        Object& shape = w.create(name + "_Body", &root.transform());
        shape.addComponent<BoxCollider>().setSize({1, 1, 1});
        childRec = &shape.addComponent<ContactRecorder>();
        return rb;
    }
};

/// Driving through a gate: one entry and one exit, on the gate and on the car (both on
/// the collider's object and on the body's object).
TEST_F(EventsTest, BodyPassingThroughTriggerEntersAndExitsOnce) {
    Object& gate = staticBox("Gate", {0, 0, 5}, {4, 4, 1}, true);
    auto& gateRec = gate.addComponent<ContactRecorder>();
    ContactRecorder *carRec = nullptr, *bodyRec = nullptr;
    Rigidbody& rb = car("Car", {0, 0, 0}, carRec, bodyRec);
    step(1); // first frames
    rb.setVelocity({0, 0, 5});
    step(100); // 2 s: right through the gate and out
    EXPECT_EQ(gateRec.events, (std::vector<std::string>{"enter:Car_Body", "exit:Car_Body"}));
    EXPECT_EQ(carRec->events, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_EQ(bodyRec->events, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    EXPECT_GT(rb.position().z, 7) << "a trigger does not stop anything";
}

/// Each collider of a body counts on its own: the nose is through the thin gate before
/// the tail, 2 m behind, reaches it.
TEST_F(EventsTest, EachColliderOfABodyEntersOnItsOwn) {
    Object& gate = staticBox("Gate", {0, 0, 5}, {4, 4, 0.5f}, true);
    auto& rec = gate.addComponent<ContactRecorder>();
    Object& root = w.create("Car");
    Rigidbody& rb = root.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    for (auto [name, z] : {std::pair{"Tail", -1.f}, std::pair{"Nose", 1.f}}) {
        Object& part = w.create(name, &root.transform());
        part.transform().setLocalPosition({0, 0, z});
        part.addComponent<SphereCollider>().setRadius(0.4f);
    }
    step(1);
    rb.setVelocity({0, 0, 5});
    step(100);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"enter:Nose", "exit:Nose", "enter:Tail", "exit:Tail"}));
}

/// Entry is reported in the step the shapes first overlap, not earlier or later, for a
/// slow and a fast body.
TEST_F(EventsTest, EntryComesInTheStepOfFirstOverlap) {
    struct Case {
        float speed;    // m/s; the ball's front face starts at z = 0.5
        float gateFace; // near face of the gate
        int before;     // steps that leave the front short of the face
    } cases[] = {{1, 1, 24}, {10, 1.05f, 2}, {25, 1.55f, 2}};
    for (const Case& c : cases) {
        PhysicsWorldFixture f;
        Object& gate = f.staticBox("Gate", {0, 0, c.gateFace + 0.5f}, {4, 4, 1}, true);
        auto& rec = gate.addComponent<ContactRecorder>();
        Rigidbody& rb = f.box("Ball", {0, 0, 0}, {1, 1, 1});
        rb.setUseGravity(false);
        f.step(1);
        rb.setVelocity({0, 0, c.speed});
        f.step(c.before);
        EXPECT_TRUE(rec.events.empty()) << "speed " << c.speed << ", front at " << rb.position().z + 0.5f;
        f.step(1);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"enter:Ball"})) << "speed " << c.speed;
    }
}

/// A car that is switched off inside a checkpoint leaves it: the checkpoint hears an
/// exit at once (at the next step), and a second entry when the car comes back.
/// A zone moved by code onto a car standing still is entered in the next step, and left
/// when moved away again, however far it came from.
TEST_F(EventsTest, AZoneMovedOntoAStandingCarIsEnteredAndLeft) {
    Object& zone = staticBox("Zone", {40, 0, 0}, {2, 2, 2}, true);
    auto& rec = zone.addComponent<ContactRecorder>();
    ContactRecorder *carRec = nullptr, *bodyRec = nullptr;
    car("Car", {0, 0, 0}, carRec, bodyRec);
    step(3);
    ASSERT_TRUE(rec.events.empty());
    zone.transform().setPosition({0.5f, 0, 0});
    step(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"enter:Car_Body"}));
    zone.transform().setPosition({-40, 0, 0});
    step(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"enter:Car_Body", "exit:Car_Body"}));
}

TEST_F(EventsTest, DeactivatingInsideTriggerReportsExit) {
    Object& zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& rec = zone.addComponent<ContactRecorder>();
    ContactRecorder *carRec = nullptr, *bodyRec = nullptr;
    Rigidbody& rb = car("Car", {0, 0, 0}, carRec, bodyRec);
    step(3);
    ASSERT_EQ(rec.events, (std::vector<std::string>{"enter:Car_Body"}));
    rb.object().setActive(false);
    step(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"enter:Car_Body", "exit:Car_Body"}));
    EXPECT_EQ(carRec->events, (std::vector<std::string>{"enter:Zone"})) << "an inactive car hears nothing";
    rb.object().setActive(true);
    step(2);
    EXPECT_EQ(rec.count("enter:Car_Body"), 2);
    // Disabling just the collider does the same, and the car's own behaviours hear it.
    rb.object().findChild("Car_Body")->getComponent<BoxCollider>()->setEnabled(false);
    step(1);
    EXPECT_EQ(rec.count("exit:Car_Body"), 2);
    EXPECT_EQ(carRec->events.back(), "exit:Zone");
}

TEST_F(EventsTest, DisablingTheTriggerReportsExitAndDestroyingOneReportsAtOnce) {
    Object& zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    Object& zone2 = staticBox("Zone2", {0, 0, 0}, {4, 4, 4}, true);
    ContactRecorder *carRec = nullptr, *bodyRec = nullptr;
    car("Car", {0, 0, 0}, carRec, bodyRec);
    step(3);
    ASSERT_EQ(carRec->events, (std::vector<std::string>{"enter:Zone", "enter:Zone2"}));
    zone.getComponent<BoxCollider>()->setEnabled(false);
    step(1);
    EXPECT_EQ(carRec->events.back(), "exit:Zone");
    w.scene().destroy(zone2);
    step(1); // destroyed at the end of this frame
    EXPECT_EQ(carRec->events.back(), "exit:Zone2") << "the exit goes out before the trigger is gone";
    step(5);
    EXPECT_EQ(carRec->events.size(), 4u) << "nothing more, and nothing names the destroyed trigger";
}

/// Two static things never meet, and a body's own trigger ignores its own colliders.
TEST_F(EventsTest, NoEventsBetweenStaticThingsOrWithinOneBody) {
    Object& zone = staticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& zoneRec = zone.addComponent<ContactRecorder>();
    staticBox("Wall", {0, 0, 0}, {1, 1, 1});
    ContactRecorder *carRec = nullptr, *bodyRec = nullptr;
    Rigidbody& rb = car("Car", {10, 0, 0}, carRec, bodyRec);
    Object& roof = w.create("Roof", &rb.transform());
    auto& roofBox = roof.addComponent<BoxCollider>();
    roofBox.setSize({0.8f, 0.2f, 0.8f});
    roofBox.setTrigger(true);
    auto& roofRec = roof.addComponent<ContactRecorder>();
    step(5);
    EXPECT_TRUE(zoneRec.events.empty());
    EXPECT_TRUE(roofRec.events.empty());
    EXPECT_EQ(roofBox.attachedRigidbody(), &rb);
    // Moving the car into the zone: the roof box (a trigger on a body) meets the zone
    // trigger and the wall; the car's body box meets the zone.
    rb.transform().setPosition({0, 0, 0});
    step(1);
    EXPECT_EQ(zoneRec.count("enter:Roof"), 1);
    EXPECT_EQ(zoneRec.count("enter:Car_Body"), 1);
    EXPECT_EQ(roofRec.count("enter:Zone"), 1);
    EXPECT_EQ(roofRec.count("enter:Wall"), 1);
}

/// A trigger one body carries meets another body's solid part (a car landing on its
/// roof against another car): both hear it, and the carrier's own parts never count.
TEST_F(EventsTest, ACarriedTriggerMeetsAnotherBody) {
    ContactRecorder *carRec = nullptr, *bodyRec = nullptr, *otherRec = nullptr, *otherBodyRec = nullptr;
    Rigidbody& rb = car("Car", {0, 0, 0}, carRec, bodyRec);
    Object& roof = w.create("Roof", &rb.transform());
    roof.transform().setLocalPosition({0, 0.6f, 0});
    auto& roofBox = roof.addComponent<BoxCollider>();
    roofBox.setSize({0.8f, 0.4f, 0.8f});
    roofBox.setTrigger(true);
    auto& roofRec = roof.addComponent<ContactRecorder>();
    car("Other", {0, 1.2f, 5}, otherRec, otherBodyRec);
    step(3);
    EXPECT_TRUE(roofRec.events.empty()) << "its own body box touches the roof, the other car is 5 m away";
    rb.transform().setPosition({0, 0, 5});
    step(1);
    EXPECT_EQ(roofRec.events, std::vector<std::string>{"enter:Other_Body"});
    EXPECT_EQ(otherBodyRec->count("enter:Roof"), 1);
}

/// Two cars' roof triggers, both moving, meet and part: each roof enters the other once,
/// in the step they first overlap, and leaves it once.
TEST_F(EventsTest, TwoCarriedTriggersMeetAndPartWhileBothMove) {
    ContactRecorder* unused = nullptr;
    auto roofOn = [&](Rigidbody& rb, const std::string& name, float z) -> ContactRecorder& {
        Object& roof = w.create(name, &rb.transform());
        roof.transform().setLocalPosition({0, 2, z});
        auto& box = roof.addComponent<BoxCollider>();
        box.setSize({1, 0.4f, 1});
        box.setTrigger(true);
        return roof.addComponent<ContactRecorder>();
    };
    // The bodies pass side by side, 0.5 m apart; the roofs reach over to meet.
    Rigidbody& a = car("A", {-6, 0, 0}, unused, unused);
    Rigidbody& b = car("B", {6, 0.1f, 1.5f}, unused, unused);
    ContactRecorder& roofA = roofOn(a, "RoofA", 0);
    ContactRecorder& roofB = roofOn(b, "RoofB", -1.5f);
    a.setVelocity({5, 0, 0});
    b.setVelocity({-5, 0, 0});
    // 0.1 m a step each: the roofs (1 m wide) first overlap when the cars are under 1 m
    // apart, after 56 steps.
    int entered = -1;
    for (int i = 1; i <= 120 && entered < 0; ++i) {
        step(1);
        if (roofA.count("enter:RoofB") > 0) entered = i;
    }
    ASSERT_GT(entered, 0) << "the roofs never met";
    EXPECT_NEAR(a.position().x, -b.position().x, 0.01f);
    EXPECT_LT(b.position().x - a.position().x, 1.05f) << "entered before the roofs reached each other";
    EXPECT_GT(b.position().x - a.position().x, 0.75f) << "entered a step late";
    EXPECT_EQ(roofB.count("enter:RoofA"), 1);
    step(40); // through each other and 2 m apart on the other side
    EXPECT_EQ(roofA.events, (std::vector<std::string>{"enter:RoofB", "exit:RoofB"}));
    EXPECT_EQ(roofB.count("exit:RoofA"), 1);
}

/// A turned trigger is entered by the parts that reach into it and by nothing that only
/// reaches into the box around it: a body's parts one by one, and a trigger a body carries.
TEST(TurnedTriggerEvents, OnlyWhatReachesIntoTheTurnedBoxEnters) {
    // The gate: 8 m long, 2 m wide and high, turned 45 degrees about the vertical and
    // tipped 10 degrees; its long axis runs from (-2.8, 0, 2.8) to (2.8, 0, -2.8).
    // `out`: a unit length along the gate's width, (1, 0, 1) / sqrt 2.
    const glm::vec3 out = glm::normalize(glm::vec3(1, 0, 1));
    struct Case {
        const char* where;
        glm::vec3 at;          // the body's position
        bool carriedTrigger;   // the body's part is a trigger (a roof box) rather than a solid
        const char* entered;   // the part the gate names, nullptr: nothing enters
    };
    const Case cases[] = {
        {"deep inside", {0, 0, 0}, false, "Near"},
        {"deep inside, a trigger", {0, 0, 0}, true, "Near"},
        {"across the long side", 1.1f * out, false, "Near"},
        {"across the long side, a trigger", 1.1f * out, true, "Near"},
        {"beside the long side, in the box around the gate", 2.2f * out, false, nullptr},
        {"beside the long side, a trigger", 2.2f * out, true, nullptr},
        {"in the empty corner of the box around the gate", 3.f * out, false, nullptr},
        {"inside near the far end", glm::vec3(2.3f, 0, -2.3f), false, "Near"},
        {"past the far end", glm::vec3(4.6f, 0, -4.6f), false, nullptr},
        {"the near part inside, the far part out", -0.6f * out, false, "Near"},
    };
    for (const Case& c : cases) {
        PhysicsWorldFixture f;
        Object& gate = f.staticBox("Gate", {0, 0, 0}, {8, 2, 2}, true);
        gate.transform().setEulerAngles({0, 45, 10});
        auto& gateRec = gate.addComponent<ContactRecorder>();
        Object& root = f.w.create("Car");
        root.transform().setPosition(c.at);
        root.addComponent<Rigidbody>().setUseGravity(false);
        // Two parts: "Near" at the body's origin, "Far" 4 m further out across the gate.
        for (const auto& [name, offset] : {std::pair{"Near", glm::vec3(0)}, std::pair{"Far", 4.f * out}}) {
            Object& part = f.w.create(name, &root.transform());
            part.transform().setLocalPosition(offset);
            auto& box = part.addComponent<BoxCollider>();
            box.setSize({1, 1, 1});
            box.setTrigger(c.carriedTrigger);
        }
        f.step(3);
        const std::vector<std::string> expected =
            c.entered ? std::vector<std::string>{std::string("enter:") + c.entered} : std::vector<std::string>{};
        EXPECT_EQ(gateRec.events, expected) << c.where;
    }
}

/// A rod-shaped trigger a body carries, lying across a box trigger's corner: it enters the
/// box only where the rod itself reaches it, not where only the box around the rod does.
TEST(CarriedTriggerEvents, ARodAcrossABoxCornerEntersOnlyWhereItReaches) {
    struct Case {
        const char* where;
        float out; // the rod's centre, along the box's corner diagonal from its centre
        bool enters;
    } cases[] = {
        {"past the corner (its box reaches in, the rod does not)", 1.6f, false},
        {"grazing the corner", 1.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PhysicsWorldFixture f;
        Object& zone = f.staticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
        auto& zoneRec = zone.addComponent<ContactRecorder>();
        Object& root = f.w.create("Car");
        root.transform().setPosition({c.out, c.out, 0});
        root.addComponent<Rigidbody>().setUseGravity(false);
        Object& rod = f.w.create("Rod", &root.transform());
        rod.transform().setEulerAngles({0, 0, -45}); // along (1, -1, 0): square to the corner's diagonal
        auto& capsule = rod.addComponent<CapsuleCollider>();
        capsule.setDirection(0);
        capsule.setRadius(0.2f);
        capsule.setHeight(1.8f);
        capsule.setTrigger(true);
        f.step(3);
        EXPECT_EQ(zoneRec.events, c.enters ? std::vector<std::string>{"enter:Rod"} : std::vector<std::string>{});
    }
}

/// Two cars meet head on: each hears one collision, naming the other car, with the
/// speed they closed at.
TEST_F(EventsTest, CollisionReportsRelativeVelocityOnBothSides) {
    ContactRecorder *aRec = nullptr, *aBody = nullptr, *bRec = nullptr, *bBody = nullptr;
    Rigidbody& a = car("A", {0, 0, 0}, aRec, aBody);
    Rigidbody& b = car("B", {0, 0, 4}, bRec, bBody);
    step(1);
    a.setVelocity({0, 0, 3});
    b.setVelocity({0, 0, -2});
    step(40);
    ASSERT_EQ(aRec->collisions.size(), 1u) << "exactly once per contact start";
    ASSERT_EQ(bRec->collisions.size(), 1u);
    ASSERT_EQ(aBody->collisions.size(), 1u) << "also on the collider's own object";
    const Collision& ca = aRec->collisions[0];
    EXPECT_EQ(&ca.object(), &b.object()) << "the other side reads as the car, not its child";
    EXPECT_EQ(ca.tag(), "Car");
    EXPECT_EQ(ca.rigidbody, &b);
    EXPECT_EQ(ca.collider->object().name(), "B_Body");
    EXPECT_NEAR(glm::length(ca.relativeVelocity), 5, 0.05f);
    EXPECT_NEAR(ca.relativeVelocity.z, -5, 0.05f) << "B relative to A";
    EXPECT_NEAR(bRec->collisions[0].relativeVelocity.z, 5, 0.05f);
    EXPECT_LT(ca.normal.z, -0.9f) << "normal points from B toward A";
}

TEST_F(EventsTest, CollisionWithStaticWallAndEventOrderIsStable) {
    Object& wall = staticBox("Wall", {0, 0, 3}, {10, 4, 1});
    auto& wallRec = wall.addComponent<ContactRecorder>();
    Object& gate = staticBox("Gate", {0, 0, 1.5f}, {10, 4, 0.5f}, true);
    (void)gate;
    ContactRecorder *aRec = nullptr, *aBody = nullptr, *bRec = nullptr, *bBody = nullptr;
    Rigidbody& a = car("A", {-2, 0, 0}, aRec, aBody);
    Rigidbody& b = car("B", {2, 0, 0}, bRec, bBody);
    step(1);
    a.setVelocity({0, 0, 4});
    b.setVelocity({0, 0, 4});
    step(40);
    EXPECT_EQ(wallRec.events, (std::vector<std::string>{"hit:A", "hit:B"})) << "in the order the colliders joined";
    ASSERT_FALSE(aRec->collisions.empty());
    EXPECT_EQ(aRec->collisions[0].rigidbody, nullptr);
    EXPECT_NEAR(aRec->collisions[0].relativeVelocity.z, -4, 0.05f);
    EXPECT_EQ(aRec->events, (std::vector<std::string>{"enter:Gate", "hit:Wall"}));
}

} // namespace
} // namespace velox::test
