// Putting a car back on the track: the three phases of the sequence, the checkpoint it
// goes to, the ghost that waits for a free spot, the respawn zones and the roof detector.

#include "vehicle/car_world.h"

#include "engine/physics/box_collider.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/check_car_on_his_back.h"

#include <glm/gtc/quaternion.hpp>

namespace velox::test {
namespace {

/// A checkpoint on the ground, turned to face `yaw` degrees.
Object& checkpoint(CarWorld& w, const glm::vec3& at, float yaw) {
    Object& cp = w.world.scene().createObject("Checkpoint");
    cp.setTag("Checkpoint");
    cp.transform().setPosition(at);
    cp.transform().setEulerAngles({0, yaw, 0});
    return cp;
}

int cloudsInScene(CarWorld& w) { return static_cast<int>(w.world.scene().findAll("ParticleSystem").size()); }

bool hidden(const CarController& car) {
    return car.rb->isKinematic() && !car.Grp_BodyPlusBlobShadow->activeSelf() && !car.Wheel_X_Rotate[0]->activeSelf() &&
           !car.BodyCollider->activeSelf() && !car.ColliderCarOnBack->enabled();
}

// The car waits a second where it was lost, glides for a second to the checkpoint nearest
// to its path marker, and is solid again a frame later; a player's car stays protected
// one second more. A pause holds whichever phase is running.
TEST(CarRespawn, ThreePhasesToTheCheckpointNearestTheMarker) {
    struct Case {
        const char* name;
        bool computer;
        double pauseAt, pauseFor; // pauseAt < 0: no pause
    };
    for (const Case c : {Case{"player", false, -1, 0}, Case{"computer", true, -1, 0},
                         Case{"paused in the wait", false, 0.5, 1.0}, Case{"paused in the glide", true, 1.4, 0.7}}) {
        CarWorld w;
        CarController& car = c.computer ? w.spawnDriven(3, glm::vec3(0), {0, 0, 80}, true) : w.spawn();
        checkpoint(w, {0, 0, 8}, 0);                      // nearest to the car
        Object& wanted = checkpoint(w, {30, 0, 40}, 90);  // nearest to its marker
        Object& marker = w.world.scene().createObject("Marker");
        marker.transform().setPosition({28, 0, 41});
        car.carPathFollow->target = &marker;
        const double start = w.world.engine.clock().time();
        const auto at = [&](double seconds) { w.runFor(start + seconds - w.world.engine.clock().time()); };
        const double hold = c.pauseAt < 0 ? 0 : c.pauseFor;
        const glm::vec3 lostAt = car.transform().position();

        car.RespawnTheCar();
        EXPECT_EQ(cloudsInScene(w), 1) << c.name;
        EXPECT_TRUE(hidden(car)) << c.name;
        at(0.4);
        EXPECT_LT(glm::distance(car.transform().position(), lostAt), 0.01f) << c.name << ": waiting where it was lost";
        if (c.pauseAt >= 0) {
            at(c.pauseAt);
            car.b_Pause = true;
            const glm::vec3 held = car.transform().position();
            at(c.pauseAt + c.pauseFor);
            EXPECT_LT(glm::distance(car.transform().position(), held), 1e-4f) << c.name << ": the phase stands still";
            car.b_Pause = false;
        }
        if (c.pauseAt < 1) {
            at(1.1 + hold);
            const float whole = glm::distance(lostAt, wanted.transform().position());
            EXPECT_LT(glm::distance(car.transform().position(), lostAt), 0.1f * whole) << c.name << ": the glide eases in";
        }
        at(1.5 + hold);
        const float gone = glm::distance(car.transform().position(), lostAt);
        EXPECT_GT(gone, 1.f) << c.name << ": gliding";
        EXPECT_EQ(cloudsInScene(w), 1) << c.name << ": the cloud lasts the glide";
        at(2.06 + hold);
        EXPECT_LT(glm::distance(car.transform().position(), wanted.transform().position() + glm::vec3(0, 0.5f, 0)), 0.05f)
            << c.name;
        EXPECT_GT(glm::dot(car.transform().forward(), glm::vec3(1, 0, 0)), 0.999f) << c.name << ": faces along it";
        EXPECT_EQ(cloudsInScene(w), 0) << c.name;
        EXPECT_FALSE(car.rb->isKinematic()) << c.name << ": nothing in its way";
        EXPECT_TRUE(car.Grp_BodyPlusBlobShadow->activeSelf() && car.Wheel_X_Rotate[3]->activeSelf() &&
                    car.BodyCollider->activeSelf())
            << c.name;
        EXPECT_EQ(car.b_CarIsRespawning, !c.computer) << c.name;
        at(3.1 + hold);
        EXPECT_FALSE(car.b_CarIsRespawning) << c.name;
    }
}

TEST(CarRespawn, TwoRequestsInOneFrameStartOneSequence) {
    CarWorld w;
    CarController& car = w.spawn();
    checkpoint(w, {0, 0, 20}, 0);
    Object& zone = w.block({0, 0, 0}, {1, 1, 1}, 0, "RespawnZone");
    zone.getComponent<BoxCollider>()->setTrigger(true);
    car.onTriggerEnter(*zone.getComponent<Collider>());
    car.RespawnTheCar();
    w.step();
    EXPECT_EQ(car.respawnCount, 1);
    EXPECT_EQ(cloudsInScene(w), 1);
    w.runFor(2.1);
    EXPECT_LT(glm::distance(car.transform().position(), glm::vec3(0, 0.5f, 20)), 0.3f);
}

TEST(CarRespawn, OnlyARespawnZoneTriggersARespawn) {
    for (const char* tag : {"RespawnZone", "TriggerAI", "Checkpoint"}) {
        CarWorld w;
        CarController& car = w.spawn();
        Object& zone = w.block({0, 0, 0}, {1, 1, 1}, 0, tag);
        car.onTriggerEnter(*zone.getComponent<Collider>());
        EXPECT_EQ(car.b_CarIsRespawning, std::string(tag) == "RespawnZone") << tag;
    }
}

// The car reappears where another car stands: it stays a ghost, visible, frozen and
// passable, until the other car has gone.
TEST(CarRespawn, AGhostWaitsForAFreeSpot) {
    CarWorld w;
    CarController& car = w.spawn();
    CarController& other = w.spawn(2, false, CarWorld::kCar, {20, 0, 40});
    checkpoint(w, {20, 0, 40}, 0);
    other.rb->setKinematic(true);
    car.RespawnTheCar();
    w.runFor(3);
    EXPECT_TRUE(car.rb->isKinematic());
    EXPECT_TRUE(car.Grp_BodyPlusBlobShadow->activeSelf()) << "visible";
    EXPECT_FALSE(car.BodyCollider->activeSelf()) << "passable";
    for (const Collider* c : {car.object().getComponent<Collider>()}) EXPECT_FALSE(c->enabled());
    other.transform().setPosition({20, 0, 60});
    w.step(3);
    EXPECT_FALSE(car.rb->isKinematic());
    EXPECT_TRUE(car.BodyCollider->activeSelf());
    EXPECT_TRUE(car.object().getComponent<Collider>()->enabled());
}

TEST(CarRespawn, ARespawnedComputerCarDrivesForwardAgain) {
    CarWorld w;
    checkpoint(w, {0, 0, 30}, 0);
    CarController& car = w.spawnDriven(3, glm::vec3(0), {0, 0, 200});
    CarAI& ai = CarWorld::ai(car);
    // Caught in the middle of backing up.
    ai.CarMoveForward = false;
    ai.b_endBackward = true;
    car.RespawnTheCar();
    EXPECT_TRUE(ai.CarMoveForward);
    EXPECT_FALSE(ai.b_endBackward);
    EXPECT_FALSE(ai.isRoutineRunning("WaitBeforeGoBackward"));
    w.runFor(1);
    EXPECT_FALSE(car.b_btn_Acce) << "no throttle while the sequence runs";
    w.runFor(3);
    EXPECT_FALSE(car.b_CarIsRespawning);
    EXPECT_GT(car._localVelovity(), 5.f);
    EXPECT_GT(car.transform().position().z, 32.f);
}

// Two seconds with something against the roof puts the car back, unless what touches it
// is one of the track's own trigger volumes; leaving the roof clear stops the timer.
TEST(CheckCarOnHisBack, TwoSecondsOnTheRoofUnlessItIsATrackTrigger) {
    struct Case {
        const char* tag;
        bool leaves;
        bool respawns;
    };
    for (const Case c : {Case{"", false, true}, Case{"TriggerAI", false, false}, Case{"TriggerStart", false, false},
                         Case{"", true, false}}) {
        CarWorld w;
        CarController& car = w.spawn();
        auto* roof = car.ColliderCarOnBack->object().getComponent<CheckCarOnHisBack>();
        Object& thing = w.block({30, 0, 0}, {1, 1, 1}, 0, c.tag);
        roof->onTriggerEnter(*thing.getComponent<Collider>());
        w.runFor(1.5);
        if (c.leaves) roof->onTriggerExit(*thing.getComponent<Collider>());
        EXPECT_FALSE(car.b_CarIsRespawning) << c.tag;
        w.runFor(0.6);
        EXPECT_EQ(car.b_CarIsRespawning, c.respawns) << c.tag << (c.leaves ? " (left again)" : "");
    }
}

TEST(CheckCarOnHisBack, ACarLyingOnItsRoofIsPutBack) {
    CarWorld w;
    checkpoint(w, {0, 0, 30}, 0);
    CarController& car = w.spawn(1, false, CarWorld::kCar, {0, 2.5f, 0});
    car.transform().setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
    w.runFor(2.8);
    EXPECT_TRUE(car.b_CarIsRespawning) << "before the controller's own three seconds";
}

} // namespace
} // namespace velox::test
