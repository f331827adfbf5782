// A robot player (robot_driver.h) drives player 1's car round the whole first track
// through player 1's stored key bindings. The car must get round without leaving the
// road, rolling over or needing a respawn.

#include "support/test_world.h"
#include "robot_driver.h"

#include "app/register_game.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/path/track_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "race/game_manager.h"
#include "common/pref_keys.h"
#include "race/track_builder.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace velox::test {
namespace {

// Parameter: the car player 1 chose (index into the first grid slot's car list), so
// every car of the game is driven round.
class RobotDriver : public ::testing::TestWithParam<int> {};

TEST_P(RobotDriver, DrivesPlayerOneRoundTheFirstTrackOnTheRoad) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    auto& prefs = world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
    auto& input = world.engine.setService(std::make_unique<Input>(world.engine));
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    prefs.setString(PrefKeys::Which_GameMode, PrefKeys::ModeTimeTrial);
    prefs.setInt(PrefKeys::HowManyPlayers, 1);
    prefs.setInt(PrefKeys::PlayerCarLastSelection(0), GetParam());
    ASSERT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json"), "");
    world.stepFrames(1);

    CarController* car = nullptr;
    for (Object* o : world.scene().findAll("Car"))
        if (auto* c = o->getComponent<CarController>(); c && c->playerNumber == 1) car = c;
    ASSERT_NE(car, nullptr);
    Object* pathObject = world.scene().find("Track_Path");
    ASSERT_NE(pathObject, nullptr);
    const TrackPath& path = *pathObject->getComponent<TrackPath>();
    const auto* builder = world.scene().findComponent<TrackBuilder>();
    ASSERT_NE(builder, nullptr);
    const float halfRoad = builder->roadWidth / 2;
    const float halfCar = 1.0f;

    // Player 1's keyboard bindings, as the race manager stored them.
    RobotPlayer robot(input, prefs, 1);
    ASSERT_TRUE(robot.hasKeys());

    // Wait out the start countdown; the countdown releases the grid through the race
    // manager's RaceStart at its last step (called here should the countdown not run).
    for (int i = 0; i < 300 && car->b_CountdownActivate; ++i) world.stepFrames(1);
    if (car->b_CountdownActivate) world.scene().findComponent<Game_Manager>()->RaceStart();
    ASSERT_FALSE(car->b_CountdownActivate);
    ASSERT_NE(car->rb, nullptr);

    const float length = path.length();
    robot.takeWheel(*car, path);
    float worstOffset = 0, topSpeed = 0;
    double lapTime = -1;
    const double startTime = world.engine.clock().time();
    bool rolled = false, respawned = false;

    for (int frame = 0; frame < 60 * 50 && lapTime < 0; ++frame) {
        robot.drive();
        EXPECT_LT(robot.offset, halfRoad - halfCar) << "off the road " << robot.driven() << " m into the lap";
        // The grid slot itself is beside the centre line; judge the driving after it.
        if (robot.driven() > 30) worstOffset = std::max(worstOffset, robot.offset);
        topSpeed = std::max(topSpeed, car->rb->speed());
        rolled = rolled || car->transform().up().y < 0.5f;
        respawned = respawned || car->b_CarIsRespawning;
        if (robot.driven() >= length) {
            lapTime = world.engine.clock().time() - startTime;
            break;
        }
        world.stepFrames(1);
    }
    robot.letGo();

    std::printf("[ robot lap ] %s: lap %.2f s, top speed %.1f m/s, furthest from the centre line %.2f m (road half width %.1f m)\n",
                car->object().name().c_str(), lapTime, topSpeed, worstOffset, halfRoad);
    ASSERT_GT(lapTime, 0) << "the car did not get round; it reached " << robot.driven() << " of " << length << " m";
    EXPECT_FALSE(rolled);
    EXPECT_FALSE(respawned);
    RecordProperty("lap_seconds", std::to_string(lapTime));
}

INSTANTIATE_TEST_SUITE_P(EveryCar, RobotDriver, ::testing::Values(0, 1, 2, 3));

} // namespace
} // namespace velox::test
