// Whole races on the first track with the computer at every wheel: player 1's car is
// driven by an autopilot, the other three by their own AI drivers, for three laps.
// Every car must finish, stay on the road and rarely need putting back.
//
// The figures behind the difficulty tables come from the disabled test at the end:
//   VELOX_RACE_SEEDS=40 build/release/tests/velox_tests --gtest_also_run_disabled_tests
//       --gtest_filter='ComputerRace.DISABLED_Figures'

#include "support/test_world.h"

#include "robot_driver.h"

#include "app/register_game.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/path/track_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "common/pref_keys.h"
#include "race/game_manager.h"
#include "race/track_builder.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velox::test {
namespace {

constexpr int kLaps = 3;
// Measured on the world's clock, so the countdown counts towards it. A car still driving at this
// point stays unfinished with a time of 0.
constexpr double kMaxRaceSeconds = 400;

struct CarResult {
    bool finished = false;
    double time = 0;          // seconds from the start signal to the last lap
    int respawns = 0;
    double longestOffRoad = 0; // seconds, the longest spell with the car's middle off the road
};

struct RaceResult {
    std::vector<CarResult> cars;
    bool allFinished() const {
        return std::all_of(cars.begin(), cars.end(), [](const CarResult& c) { return c.finished; });
    }
};

// Plays one race in a world of its own and watches it from outside, frame by frame: laps come from
// each car's path tracker, and time off the road from its distance to the nearest point of the
// track path.
RaceResult runRace(std::uint64_t seed, int difficulty) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    auto& prefs = world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    // Seeded before the scene loads, so that random draws made during loading follow the seed too.
    world.engine.random().seed(seed);
    prefs.setString(PrefKeys::Which_GameMode, PrefKeys::ModeArcade);
    prefs.setInt(PrefKeys::HowManyPlayers, 1);
    prefs.setInt(PrefKeys::DifficultyChoise, difficulty);
    EXPECT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json"), "");
    world.stepFrames(1);

    Game_Manager* gm = Game_Manager::instance;
    const TrackPath& path = *world.scene().find("Track_Path")->getComponent<TrackPath>();
    // The path is taken as the middle of the road, so a car is off it once it is more than half
    // the width away.
    const float halfRoad = world.scene().findComponent<TrackBuilder>()->roadWidth / 2;
    std::vector<CarController*> cars(gm->list_Cars.begin(), gm->list_Cars.end());
    CarAI::AttachAutopilot(*cars[0]);
    std::vector<float> nearest(cars.size());
    std::vector<double> offRoadSince(cars.size(), -1);
    world.stepFrames(1); // the cars' first frame: each path tracker finds its path and marker
    for (std::size_t i = 0; i < cars.size(); ++i) {
        // Half the track's length either way covers the whole lap, as nothing is known yet about
        // where the car stands.
        nearest[i] = nearestDistance(path, cars[i]->transform().position(), path.length() / 2, path.length() / 2, 1.f);
    }

    RaceResult result;
    result.cars.resize(cars.size());
    double startTime = -1;
    while (world.engine.clock().time() < kMaxRaceSeconds) {
        world.stepFrames(1);
        const double now = world.engine.clock().time();
        // Player 1's countdown gives the start signal for all the cars, so their times share one
        // origin. Until then startTime stays at -1.
        if (startTime < 0 && !cars[0]->b_CountdownActivate) startTime = now;
        bool allDone = true;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            CarController& car = *cars[i];
            CarResult& r = result.cars[i];
            // A finished car keeps its time, and what it does after the finish no longer counts as
            // off the road.
            if (r.finished) continue;
            // The counter must pass kLaps, so with three laps the car is done when it reaches 4.
            if (car.carPathFollow->iLapCounter > kLaps) {
                r.finished = true;
                r.time = now - startTime;
                car.raceIsFinished = true;
                continue;
            }
            // Only a car still racing gets here. One that finishes in this frame leaves allDone
            // alone, so the loop ends in the same frame as the last finish.
            allDone = false;
            const glm::vec3 pos = car.transform().position();
            // Searches only close to the last match, so the result follows the car along the track
            // and can't jump to another stretch that happens to pass nearby.
            nearest[i] = nearestDistance(path, pos, nearest[i], 12.f, 0.5f);
            const glm::vec3 centre = path.positionAt(nearest[i]);
            // Distance is taken on the ground plane, x and z, so hills and jumps don't count. A
            // car being put back isn't off the road either.
            const bool offRoad = !car.b_CarIsRespawning && glm::length(glm::vec2(pos.x - centre.x, pos.z - centre.z)) > halfRoad;
            // Stamps only the first frame of a spell; -1 means the car is on the road. Off from
            // 20.0 s and still off at 20.6 s gives 0.6 s, and coming back resets the stamp, so
            // separate spells aren't added up.
            if (offRoad && offRoadSince[i] < 0) offRoadSince[i] = now;
            if (!offRoad) offRoadSince[i] = -1;
            if (offRoadSince[i] >= 0) r.longestOffRoad = std::max(r.longestOffRoad, now - offRoadSince[i]);
            // A respawn puts the car back somewhere else along the track: search afresh.
            if (car.b_CarIsRespawning) nearest[i] = nearestDistance(path, pos, path.length() / 2, path.length() / 2, 1.f);
        }
        if (allDone) break;
    }
    // Read after the loop, so unfinished cars report their respawns as well.
    for (std::size_t i = 0; i < cars.size(); ++i) result.cars[i].respawns = cars[i]->respawnCount;
    return result;
}

// Takes its own copy, since it sorts. An even count averages the middle two: 100, 110, 120 and 250
// give 115.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class ComputerRace : public ::testing::TestWithParam<int> {};

// The parameter is the difficulty. The seed is fixed at 7, so the three runs differ only in that
// setting.
TEST_P(ComputerRace, FourCarsFinishThreeLapsOnTheRoad) {
    const RaceResult race = runRace(7, GetParam());
    int respawns = 0;
    for (std::size_t i = 0; i < race.cars.size(); ++i) {
        const CarResult& car = race.cars[i];
        respawns += car.respawns;
        EXPECT_TRUE(car.finished) << "slot " << i;
        EXPECT_LT(car.longestOffRoad, 1.0) << "slot " << i;
        std::printf("[ computer race ] difficulty %d slot %zu: %.2f s, %d respawns, longest off the road %.2f s\n",
                    GetParam(), i, car.time, car.respawns, car.longestOffRoad);
    }
    // The limit is for all the cars together, not for each one.
    EXPECT_LE(respawns, 2) << "few respawns in the whole race";
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, ComputerRace, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Easy" : info.param == 1 ? "Medium" : "Expert");
                         });

// Runs every difficulty over seeds 1 to N and prints one line of figures for each; it asserts
// nothing of its own beyond the scene load check in runRace.
TEST(ComputerRaceFigures, DISABLED_Figures) {
    const char* env = std::getenv("VELOX_RACE_SEEDS");
    // Text that isn't a number makes atoi return 0, which is raised to one race.
    const int seeds = env ? std::max(1, std::atoi(env)) : 30;
    const char* names[] = {"Easy", "Medium", "Expert"};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        int complete = 0, cars = 0, respawns = 0, slow = 0;
        std::vector<double> computerTimes, allTimes;
        double worstOffRoad = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const RaceResult race = runRace(static_cast<std::uint64_t>(seed), difficulty);
            complete += race.allFinished();
            std::vector<double> times;
            for (std::size_t i = 0; i < race.cars.size(); ++i) {
                const CarResult& c = race.cars[i];
                ++cars;
                respawns += c.respawns;
                worstOffRoad = std::max(worstOffRoad, c.longestOffRoad);
                // An unfinished car has a time of 0, which would pull the medians and the minimum
                // down. Its respawns and time off the road are already counted above.
                if (!c.finished) continue;
                times.push_back(c.time);
                allTimes.push_back(c.time);
                // Slot 0 is player 1's car on the autopilot, so it is kept out of the computer
                // drivers' median.
                if (i > 0) computerTimes.push_back(c.time);
            }
            const double m = median(times);
            // Compared with the median of the same race: for 100, 110, 120 and 250 s the limit is
            // 230, so one car counts as slow.
            for (double t : times) slow += t > 2 * m;
        }
        std::printf("%-6s races %d  all finished %5.1f %%  respawns/car %.3f  slower than 2x median %d  "
                    "computer median %.2f s  min %.2f  max %.2f  longest off road %.2f s\n",
                    names[difficulty], seeds, 100.0 * complete / seeds, static_cast<double>(respawns) / cars, slow,
                    median(computerTimes), *std::min_element(allTimes.begin(), allTimes.end()),
                    *std::max_element(allTimes.begin(), allTimes.end()), worstOffRoad);
    }
}

} // namespace
} // namespace velox::test
