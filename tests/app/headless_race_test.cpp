// The headless race in this process: what it counts while the race runs.

#include "app/headless_race.h"

#include "engine/core/engine.h"
#include "race/game_manager.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

namespace {

// Finds the car by its slot number rather than by its place in the list, so the order of the
// outcome's cars doesn't matter.
int respawnsOf(const velox::RaceOutcome& outcome, int slot) {
    for (const velox::RaceCarResult& car : outcome.cars)
        if (car.slot == slot) return car.respawns;
    // Real counts start at 0, so -1 for a missing slot can't match any value expected below.
    return -1;
}

TEST(HeadlessRace, CountsEachRespawnSequenceOnce) {
    std::string error;
    auto engine = velox::makeHeadlessEngine(VELOX_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(engine) << error;
    velox::RaceOptions options;
    options.autopilot = true;
    velox::HeadlessRace race(*engine, options);
    ASSERT_EQ(race.setUp(), "");
    CarController* car = Game_Manager::instance->list_Cars[0];
    ASSERT_NE(car, nullptr);
    while (car->b_CountdownActivate) ASSERT_TRUE(race.step());
    EXPECT_EQ(respawnsOf(race.outcome(), 0), 0);

    for (int expected = 1; expected <= 2; ++expected) {
        car->RespawnTheCar();
        // At least three frames run before the flag alone decides, so the loop can't end early if
        // the flag isn't up yet.
        for (int frame = 0; frame < 3 || car->b_CarIsRespawning; ++frame) ASSERT_TRUE(race.step());
        EXPECT_EQ(respawnsOf(race.outcome(), 0), expected);
    }
}

} // namespace
