// The computer driver on the real physics engine: a car from the content on flat ground,
// with blocks where its rays should find them and an aim point placed by the test.

#include "vehicle/car_world.h"

#include "engine/physics/collision.h"
#include "vehicle/check_other_car_collision.h"
#include "vehicle/difficulty_manager.h"

#include <cmath>

namespace velox::test {
namespace {

const glm::vec3 kFarAhead{0, 0, 60};

/// Walls close round a car at the origin: ahead of its nose and beside its flanks.
void stuckInAPocket(CarWorld& w) {
    w.block({0, 1, 3.0f}, {6, 2, 1}, 0);
    w.block({1.5f, 1, 0}, {0.6f, 2, 6}, 0);
    w.block({-1.5f, 1, 0}, {0.6f, 2, 6}, 0);
}

// Where the five look-ahead rays of a car at the origin facing +z meet a block decides
// the obstacle side; a later ray overrides an earlier one, the left diagonal wins.
TEST(CarAI, ObstacleRaysAndTheirPrecedence) {
    struct Block {
        glm::vec3 centre, size;
        float yaw;
    };
    const Block ahead{{0, 0.65f, 6.5f}, {1, 1, 0.4f}, 0};
    const Block aheadTurnedRight{{0, 0.65f, 6.5f}, {1, 1, 0.4f}, 30};
    const Block aheadTurnedLeft{{0, 0.65f, 6.5f}, {1, 1, 0.4f}, -30};
    const Block postLeft{{-0.83f, 0.65f, 3.5f}, {0.4f, 1, 0.4f}, 0};  // the left wheel's straight ray
    const Block postRight{{0.83f, 0.65f, 3.5f}, {0.4f, 1, 0.4f}, 0};  // the right wheel's straight ray
    const Block diagonalRight{{2.0f, 0.65f, 4.3f}, {0.5f, 1, 0.5f}, 0};
    const Block diagonalLeft{{-2.0f, 0.65f, 4.3f}, {0.5f, 1, 0.5f}, 0};
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        const char* obstacle;
        float distance; // of the ray that decided, metres (0: not checked)
    };
    const Case cases[] = {
        {"clear road", {}, "Null", 0},
        {"square ahead: either side, it is a knife edge", {ahead}, nullptr, 4.55f},
        {"ahead, face turned to the left", {aheadTurnedRight}, "Left", 0},
        {"ahead, face turned to the right", {aheadTurnedLeft}, "Right", 0},
        {"left wheel's ray", {postLeft}, "Left", 1.95f},
        {"right wheel's ray", {postRight}, "Right", 1.95f},
        {"both wheel rays: the left one is cast first", {postLeft, postRight}, "Left", 1.95f},
        {"right diagonal", {diagonalRight}, "Right", 0},
        {"left diagonal", {diagonalLeft}, "Left", 0},
        {"both diagonals: the left wins", {diagonalLeft, diagonalRight}, "Left", 0},
        {"the right diagonal outranks the straight ray", {aheadTurnedRight, diagonalRight}, "Right", 0},
    };
    for (const Case& c : cases) {
        CarWorld w;
        for (const Block& b : c.blocks) w.block(b.centre, b.size, b.yaw);
        CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead, /*paused*/ true);
        w.step(2);
        const CarAI& ai = CarWorld::ai(car);
        if (c.obstacle) {
            EXPECT_EQ(ai.Obstacles, c.obstacle) << c.name;
        } else {
            EXPECT_NE(ai.Obstacles, "Null") << c.name;
        }
        if (c.distance > 0) {
            EXPECT_NEAR(ai.ObstacleDistance, c.distance, 0.25f) << c.name;
        }
        // An obstacle on the left makes the car press right, and the reverse.
        const std::string side = ai.Obstacles;
        if (side != "Null") {
            EXPECT_EQ(car.b_btn_Right, side == "Left") << c.name;
            EXPECT_EQ(car.b_btn_Left, side == "Right") << c.name;
            // Nine times the base rate, scaled by the closeness curve.
            const float closeness = 1 - ai.ObstacleDistance / ai.raycastLength;
            EXPECT_NEAR(car.eulerAngleVelocity.y, 70.f * 9 * ai.curveOvaidObstacle.evaluate(closeness), 0.5f) << c.name;
        }
    }
}

TEST(CarAI, SteersTowardTheAimPointWithARateThatFadesIn) {
    struct Case {
        glm::vec3 aim;
        bool right, left;
    };
    for (const Case c : {Case{{10, 0, 20}, true, false}, Case{{-10, 0, 20}, false, true},
                         Case{{0.3f, 0, 30}, false, false} /* within 2 degrees: straight on */}) {
        CarWorld w;
        CarController& car = w.spawnDriven(3, glm::vec3(0), c.aim, /*paused*/ true);
        const CarAI& ai = CarWorld::ai(car);
        w.runFor(1);
        EXPECT_EQ(car.b_btn_Right, c.right) << c.aim.x;
        EXPECT_EQ(car.b_btn_Left, c.left) << c.aim.x;
        EXPECT_NEAR(ai.angle, glm::degrees(std::atan2(std::abs(c.aim.x), c.aim.z - 1.75f)), 1.f);
        // Half a second's worth of fade-in per second; a car 15 degrees off turns at
        // the base rate once the fade is complete.
        EXPECT_NEAR(ai.smoothAvoid, 0.5f, 0.03f);
        EXPECT_NEAR(car.eulerAngleVelocity.y, 70.f * ai.angle / 15 * ai.smoothAvoid, 0.5f);
        w.runFor(1.1);
        EXPECT_FLOAT_EQ(ai.smoothAvoid, 1.f);
    }
}

TEST(CarAI, DrivesForwardAtFullThrottleAndHoldsOnlyTheThrottleDuringTheCountdown) {
    CarWorld w;
    CarController& car = w.spawnDriven(3, glm::vec3(0), {8, 0, 30});
    w.runFor(1);
    EXPECT_TRUE(car.b_btn_Acce);
    EXPECT_FALSE(car.b_btn_Break);
    EXPECT_GT(car._localVelovity(), 3.f);
    EXPECT_TRUE(car.b_btn_Right);
    car.b_CountdownActivate = true;
    w.step();
    EXPECT_FALSE(car.b_btn_Acce);
    EXPECT_TRUE(car.b_btn_Right) << "the steering flags keep their state";
}

// Nosed into a wall, the car waits 2 s, reverses for 1 s, and tries again; the fourth
// check asks for a respawn instead.
TEST(CarAI, AgainstAWallItBacksUpThreeTimesThenAsksForARespawn) {
    CarWorld w;
    stuckInAPocket(w);
    CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead);
    const CarAI& ai = CarWorld::ai(car);
    std::vector<double> backUps;
    double respawnAt = -1;
    bool wasForward = true, steeredReversing = false;
    while (w.world.engine.clock().time() < 14 && respawnAt < 0) {
        w.step();
        if (!wasForward && !ai.CarMoveForward) {
            EXPECT_TRUE(car.b_btn_Break && !car.b_btn_Acce) << "reversing";
            // Reversing turns by the obstacle side alone: right for one on the right.
            if (steeredReversing) {
                EXPECT_EQ(car.b_btn_Right, ai.Obstacles == "Right");
                EXPECT_EQ(car.b_btn_Left, ai.Obstacles != "Right");
            }
        }
        // The throttle stage sets the back-up's steering mode after this step's steering.
        steeredReversing = ai.b_DisableRotation;
        if (wasForward && !ai.CarMoveForward) backUps.push_back(w.world.engine.clock().time());
        wasForward = ai.CarMoveForward;
        if (car.b_CarIsRespawning) respawnAt = w.world.engine.clock().time();
    }
    ASSERT_EQ(backUps.size(), 3u);
    EXPECT_NEAR(backUps[0], 2.0, 0.1);
    EXPECT_NEAR(backUps[1] - backUps[0], 3.0, 0.1);
    EXPECT_NEAR(backUps[2] - backUps[1], 3.0, 0.1);
    EXPECT_NEAR(respawnAt - backUps[2], 3.0, 0.1);
    EXPECT_EQ(ai.HowManyTimeCarCantMove, 0);
    EXPECT_TRUE(ai.CarMoveForward);
    EXPECT_TRUE(w.world.logged("Car need to go Backward"));
}

TEST(CarAI, AtSpeedTheStuckCheckLeavesTheCarAlone) {
    CarWorld w;
    CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead);
    w.runFor(6);
    EXPECT_EQ(CarWorld::ai(car).HowManyTimeCarCantMove, 0);
    EXPECT_TRUE(CarWorld::ai(car).CarMoveForward);
    EXPECT_FALSE(w.world.logged("Car need to go Backward"));
}

// Only a knock from a player's car makes a computer car back off, for a time set by how
// hard it was.
TEST(CarAI, ContactPauseOnlyAgainstAPlayersCar) {
    struct Case {
        const char* name;
        bool otherIsComputer;
        float speed;
        double pause; // 0: none
    };
    for (const Case c : {Case{"player, hard", false, 6, 1.0}, Case{"player, soft", false, 3, 0.5},
                         Case{"player, a brush", false, 1.2f, 0}, Case{"computer, hard", true, 8, 0}}) {
        CarWorld w;
        CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead);
        CarController& other = c.otherIsComputer ? w.spawnDriven(4, {10, 0, 0}, kFarAhead) : w.spawn(1, false, CarWorld::kCar, {10, 0, 0});
        Collision hit;
        hit.rigidbody = other.rb;
        hit.collider = other.object().getComponent<Collider>();
        hit.relativeVelocity = {0, 0, -c.speed};
        CarWorld::ai(car).onCollision(hit);
        EXPECT_EQ(CarWorld::ai(car).b_contactWithOtherCar, c.pause > 0) << c.name;
        if (c.pause == 0) continue;
        EXPECT_FALSE(car.b_btn_Acce) << c.name;
        const double from = w.world.engine.clock().time();
        while (CarWorld::ai(car).b_contactWithOtherCar && w.world.engine.clock().time() < from + 3) {
            w.step();
            if (CarWorld::ai(car).b_contactWithOtherCar) {
                EXPECT_FALSE(car.b_btn_Acce) << c.name << ": the car coasts";
            }
        }
        EXPECT_NEAR(w.world.engine.clock().time() - from, c.pause, 0.05) << c.name;
    }
}

// Side by side with a car pressed against its right, the driver waits a second, then
// spreads the two aim points apart and eases off for three seconds. With random values
// switched off (an AI trigger did it) it still eases off but moves no aim point.
TEST(CarAI, SideBySideEasesOffAndSpreadsTheLinesOnlyWithRandomValuesOn) {
    for (const bool random : {true, false}) {
        CarWorld w;
        CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead);
        CarController& other = w.spawnDriven(4, {1.97f, 0, 0}, kFarAhead);
        Object& otherAim = *w.world.scene().find("P4_Target_Part2");
        ASSERT_EQ(other.object().getComponent<CheckOtherCarCollision>()->CarTarget, &otherAim)
            << "a computer driver hands its aim point to the car's CheckOtherCarCollision";
        // Held in place side by side; "finished" keeps the stuck respawn away meanwhile.
        for (CarController* c : {&car, &other}) {
            c->rb->setKinematic(true);
            c->raceIsFinished = true;
        }
        CarAI& ai = CarWorld::ai(car);
        ai.allowRandomValues = random;
        Object& aim = *ai.Target;
        aim.transform().setLocalPosition({0.7f, 0, 0});
        otherAim.transform().setLocalPosition({-0.7f, 0, 0});
        const float f0 = car.Force;
        w.step(2);
        ASSERT_GT(ai.WaitBeforeTakingDecision, 0.f) << "the right-side rays found the other car";
        EXPECT_EQ(ai.SecondCarOnRight, &other.object());
        w.runFor(0.9);
        EXPECT_FLOAT_EQ(car.Force, f0);
        w.runFor(1.4); // 2.3 s in
        EXPECT_FLOAT_EQ(car.Force, f0 - 80) << "80 units down over the second second";
        EXPECT_EQ(aim.transform().localPosition(), random ? glm::vec3(-0.15f, 0, 0) : glm::vec3(0.7f, 0, 0));
        EXPECT_EQ(otherAim.transform().localPosition(), random ? glm::vec3(0.15f, 0, 0) : glm::vec3(-0.7f, 0, 0));
        w.runFor(1.8); // 4.1 s in: over, and started again for the car still beside it
        EXPECT_FLOAT_EQ(car.Force, f0);
        EXPECT_EQ(aim.transform().localPosition(), random ? glm::vec3(0) : glm::vec3(0.7f, 0, 0));
        EXPECT_EQ(otherAim.transform().localPosition(), random ? glm::vec3(0) : glm::vec3(-0.7f, 0, 0));
    }
}

// Each of the three draws keeps its best value when a fresh number in [0, 100] is at
// most its rate: 100 always keeps it, -1 never does.
TEST(CarAI, RandomValuesFollowTheirRates) {
    struct Case {
        const char* name;
        int rate;
        bool allowed;
    };
    for (const Case c : {Case{"rates at 100 keep the best values", 100, true}, Case{"rates below 0 always draw", -1, true},
                         Case{"random values switched off", -1, false}}) {
        CarWorld w;
        CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead, true);
        CarAI& ai = CarWorld::ai(car);
        ai.successRate_BestTargetPos = ai.successRate_BestOffsetSpeed = ai.successRate_BestOffsetRandomEulerAngle = c.rate;
        ai.TargetPosMin = 1;
        ai.TargetPosMax = 2;
        ai.offsetSpeedMin = -3;
        ai.offsetSpeedMax = -2;
        ai.offsetRandomEulerAngleMin = -20;
        ai.offsetRandomEulerAngleMax = -10;
        ai.allowRandomValues = c.allowed;
        const glm::vec3 before = ai.Target->transform().localPosition();
        for (int draw = 0; draw < 400; ++draw) {
            ai.F_RandomCarValues();
            const glm::vec3 line = ai.Target->transform().localPosition();
            if (!c.allowed) {
                EXPECT_EQ(line, before) << c.name;
                EXPECT_EQ(car.randomSpeedOffset, 0.f) << c.name;
                EXPECT_EQ(ai.offsetRandomEulerAngle, 0.f) << c.name;
            } else if (c.rate == 100) {
                EXPECT_EQ(line, glm::vec3(0)) << c.name;
                EXPECT_EQ(car.randomSpeedOffset, 0.f) << c.name;
                EXPECT_EQ(ai.offsetRandomEulerAngle, 0.f) << c.name;
            } else {
                EXPECT_TRUE(line.x >= 1 && line.x <= 2 && line.y == 0 && line.z == 0) << c.name;
                EXPECT_TRUE(car.randomSpeedOffset >= -3 && car.randomSpeedOffset <= -2) << c.name;
                EXPECT_TRUE(ai.offsetRandomEulerAngle >= -20 && ai.offsetRandomEulerAngle <= -10) << c.name;
            }
        }
    }
}

TEST(CarAI, PauseTogglesAndHoldsTheRoutinesTimers) {
    CarWorld w;
    stuckInAPocket(w);
    CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead);
    CarAI& ai = CarWorld::ai(car);
    w.runFor(1);
    ai.Pause();
    EXPECT_TRUE(ai.b_Pause);
    w.runFor(3);
    EXPECT_TRUE(ai.CarMoveForward) << "the wait before backing up stands still while paused";
    ai.Pause();
    EXPECT_FALSE(ai.b_Pause);
    w.runFor(1.2);
    EXPECT_FALSE(ai.CarMoveForward);
}

// The autopilot drives a player's car with the same driver, while the car stays a
// player's car for every rule of the race.
TEST(CarAI, AnAutopilotDrivesAPlayersCarThatStaysAPlayersCar) {
    CarWorld w;
    auto& manager = w.world.scene().createObject("Game_Manager").addComponent<DifficultyManager>();
    manager.difficulties.resize(3);
    for (auto& row : manager.difficulties) row.addGlobalSpeedOffset = {-5, -5, -5};
    Object& marker = w.world.scene().createObject("P2_Target");
    marker.transform().setPosition({10, 0, 40});
    w.world.scene().createObject("P2_Target_Part2", &marker.transform());
    CarController& car = w.spawn(2);
    CarAI& driver = CarAI::AttachAutopilot(car);
    driver.aimAhead = 0;
    w.runFor(2);
    EXPECT_FALSE(car.b_AutoAcceleration);
    EXPECT_FALSE(CarWorld::ai(car).enabled()) << "the car's own driver stays off";
    EXPECT_EQ(car.offsetSpeedDifficultyManager, 0.f) << "no difficulty values for a player's car";
    EXPECT_TRUE(car.b_btn_Acce);
    EXPECT_GT(car._localVelovity(), 5.f);
    EXPECT_GT(car.transform().position().x, 0.5f) << "it steers for its aim point";
}

TEST(CarAI, StopCoEndsEveryRoutineAndGivesBackTheDriveForce) {
    CarWorld w;
    CarController& car = w.spawnDriven(3, glm::vec3(0), kFarAhead);
    CarController& other = w.spawnDriven(4, {1.97f, 0, 0}, kFarAhead);
    for (CarController* c : {&car, &other}) c->rb->setKinematic(true);
    CarAI& ai = CarWorld::ai(car);
    const float f0 = car.Force;
    w.runFor(2.5);
    ASSERT_LT(car.Force, f0);
    ai.StopCo();
    EXPECT_FALSE(ai.isRoutineRunning("Take_Decision_Because_Car_Touch_Other_Car_On_His_Right"));
    EXPECT_FALSE(ai.isRoutineRunning("WaitBeforeGoBackward"));
    EXPECT_EQ(car.Force, f0);
    EXPECT_EQ(ai.WaitBeforeTakingDecision, 0.f) << "free to start again";
}

} // namespace
} // namespace velox::test
