// How the car code drives this module: a body held up by four ray-cast springs, pushed
// by a drive force and sideways friction in its own axes, its centre of mass set every
// physics step, paused by going kinematic and resumed with its saved velocity.

#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/data/describe.h"

namespace velox::test {

constexpr float kRayCarDt = 0.02f;

/// A small car in the shape of the game's: wheel ray origins at the four corners of the
/// body's floor, each ray 0.5 m long along the body's down axis.
class RayCar : public Behaviour {
    VELOX_COMPONENT(RayCar)
public:
    Rigidbody* rb = nullptr;
    LayerMask groundMask = ~layerBit(8);
    float throttle = 0;
    int wheelsOnGround = 0;
    std::array<float, 4> compression{};
    std::array<glm::vec3, 4> wheels{glm::vec3(0.4f, 0, 0.7f), glm::vec3(-0.4f, 0, 0.7f), glm::vec3(0.4f, 0, -0.7f),
                                    glm::vec3(-0.4f, 0, -0.7f)};

    void onStart() override { rb = object().getComponent<Rigidbody>(); }
    void onPhysicsStep() override {
        PhysicsWorld& physics = PhysicsWorld::of(*this);
        const glm::vec3 up = rb->transformDirection({0, 1, 0});
        wheelsOnGround = 0;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 origin = rb->transformPoint(wheels[i]);
            auto hit = physics.raycast(origin, -up, 0.5f, groundMask);
            if (!hit) continue;
            const float previous = compression[i];
            compression[i] = 0.4f - hit->distance;
            const float force = 40.f * compression[i] + 4.f * (compression[i] - previous) / kRayCarDt;
            rb->addForceAtPosition(up * force, origin);
            ++wheelsOnGround;
        }
        if (wheelsOnGround >= 2) {
            // Friction in the car's own axes, then the drive along its forward axis.
            const glm::vec3 o = -rb->localVelocity();
            rb->addRelativeForce({o.x * 3.f, 0, o.z * 0.2f});
            rb->addForce(rb->transformDirection({0, 0, 1}) * (8.f * throttle));
        }
        // The centre of mass drops back when the car is slow, as the game's does.
        rb->setCenterOfMass(std::abs(rb->localVelocity().z) >= 0.4f ? glm::vec3(0, -0.1f, 0.2f) : glm::vec3(0, -0.1f, 0));
    }
};

void RayCar::describe(Describe&) {}

namespace {

constexpr float kDt = kRayCarDt;

class RayCarTest : public ::testing::Test, public PhysicsWorldFixture {
protected:
    RayCar& makeCar() {
        Object& car = w.create("Car");
        car.setTag("Car");
        car.setLayer(8);
        car.transform().setPosition({0, 1, -20});
        auto& body = car.addComponent<BoxCollider>();
        body.setSize({1, 0.3f, 1.6f});
        body.setCenter({0, 0.15f, 0});
        car.addComponent<Rigidbody>();
        return car.addComponent<RayCar>();
    }
};

TEST_F(RayCarTest, RidesOnItsRaysDrivesAndPauses) {
    ground(0, 25, 2);
    RayCar& car = makeCar();
    auto& recorder = car.object().addComponent<ContactRecorder>();
    w.runFor(2);
    // Resting on the springs: weight 9.81 N over four springs of 40 N/m is 0.245 m of
    // compression, so the floor rides 0.4 − 0.245 above the road and the body never
    // touches it.
    EXPECT_EQ(car.wheelsOnGround, 4);
    EXPECT_NEAR(car.rb->position().y, 0.4f - 9.81f / 160.f, 0.01f);
    EXPECT_TRUE(recorder.collisions.empty()) << "held by rays alone";

    car.throttle = 1;
    w.runFor(3);
    const glm::vec3 v = car.rb->velocity();
    EXPECT_GT(v.z, 5.f) << "driving forward";
    EXPECT_NEAR(v.x, 0, 0.05f);
    EXPECT_NEAR(car.rb->position().y, 0.4f - 9.81f / 160.f, 0.03f) << "still riding level while the centre of mass moves";

    // Pause: save the velocity, freeze. Resume: unfreeze, restore.
    const glm::vec3 saved = car.rb->velocity();
    const glm::vec3 at = car.rb->position();
    car.rb->setKinematic(true);
    w.runFor(1);
    EXPECT_EQ(car.rb->position(), at) << "a paused car stands still, forces or not";
    car.rb->setKinematic(false);
    car.rb->setVelocity(saved);
    EXPECT_EQ(car.rb->velocity(), saved);
    w.stepFrames(1);
    EXPECT_NEAR(car.rb->position().z, at.z + saved.z * kDt, 0.01f) << "carries on at the saved speed";
}

TEST_F(RayCarTest, ABoxThatLandsReportsOneCollision) {
    ground(0);
    Rigidbody& crate = box("Crate", {0, 2, 0});
    auto& rec = crate.object().addComponent<ContactRecorder>();
    w.runFor(4);
    ASSERT_EQ(rec.collisions.size(), 1u) << "resting on the road is one contact, not one per step";
    EXPECT_NEAR(rec.collisions[0].relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.25f) << "landing speed";
    EXPECT_EQ(rec.collisions[0].tag(), "Untagged");
}

} // namespace
} // namespace velox::test
