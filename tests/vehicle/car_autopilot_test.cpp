// The autopilot drives a player's car with a copy of its CarAI while the race still sees
// a player's car.

#include "race/race_fixture.h"

#include "vehicle/car_autopilot.h"

#include <gtest/gtest.h>

namespace {

TEST(CarAutopilot, DrivesThroughACopyOfTheCarsCarAIWhileTheCarStaysAPlayers) {
    velox::test::RaceFixture race;
    // A tuning of the designer's, which the copy must keep.
    race.inventory->inventoryItem[0].Cars[0]->getComponent<CarAI>()->raycastLength = 9;
    race.inventory->inventoryItem[1].Cars[0]->getComponent<CarAI>()->raycastLength = 9;
    race.choose(PrefKeys::ModeArcade, 2);
    race.start();
    std::vector<CarAutopilot*> autopilots;
    for (int slot : {0, 1}) autopilots.push_back(&race.manager->list_Cars[slot]->object().addComponent<CarAutopilot>());
    race.world.stepFrames(3);

    for (int slot : {0, 1}) {
        CarController& car = *race.manager->list_Cars[slot];
        CarAI* own = car.object().getComponent<CarAI>();
        const CarAI* driver = autopilots[slot]->driver;
        ASSERT_NE(driver, nullptr) << "slot " << slot;
        EXPECT_NE(driver, own) << "slot " << slot;
        EXPECT_TRUE(driver->isActiveAndEnabled()) << "slot " << slot;
        EXPECT_EQ(driver->raycastLength, 9) << "slot " << slot;
        // Every rule of the race looks at the car's own CarAI and its controller.
        EXPECT_FALSE(own->enabled()) << "slot " << slot;
        EXPECT_FALSE(car.b_AutoAcceleration) << "slot " << slot;
        EXPECT_EQ(car.carAI, own) << "slot " << slot;

        // Pausing the car's own driver pauses the autopilot's too.
        own->b_Pause = true;
        race.world.stepFrames(1);
        EXPECT_TRUE(driver->b_Pause) << "slot " << slot;
        own->allowRandomValues = false;
        race.world.stepFrames(1);
        EXPECT_FALSE(driver->allowRandomValues) << "slot " << slot;
    }
    EXPECT_FALSE(race.lapCounter->player2IsManageByCPU);
}

} // namespace
