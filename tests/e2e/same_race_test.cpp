// The same race run twice with the same seed ends the same, to the last bit, and so it
// does with nobody watching: player 1 drives from scripted keys, the other three cars
// from the control flags the touch buttons and the computer driver press, all weaving
// over the first track so that they meet the walls, the triggers and each other. This
// guards every change made to speed up the simulation: none may make a race depend on
// anything but its inputs and seed.

#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "race/game_manager.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace velox::test {
namespace {

struct CarEnd {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 velocity;
    bool operator==(const CarEnd& o) const {
        // Bitwise: a difference in the last place is a different race.
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0 &&
               std::memcmp(&velocity, &o.velocity, sizeof velocity) == 0;
    }
};

/// Where every car of the grid is after `frames` frames of the scripted race, with or
/// without anyone watching (a headless run has no one).
std::vector<CarEnd> runScriptedRace(unsigned long long seed, int frames, bool presenting = true) {
    TestWorld world;
    world.engine.random().seed(seed);
    world.engine.setPresenting(presenting);
    registerGameTypes(world.engine.types());
    auto& prefs = world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
    auto& input = world.engine.setService(std::make_unique<Input>(world.engine));
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    prefs.setString(PrefKeys::Which_GameMode, PrefKeys::ModeArcade);
    prefs.setInt(PrefKeys::HowManyPlayers, 1);
    EXPECT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json"), "");
    world.stepFrames(1);
    const Game_Manager* gm = Game_Manager::instance;
    if (!gm) {
        ADD_FAILURE() << "no race manager";
        return {};
    }
    const std::vector<CarController*> cars(gm->list_Cars.begin(), gm->list_Cars.end());
    const KeyCode up = keyCodeFromName(prefs.getString(PrefKeys::Binding(1, PrefKeys::DeviceDesktop, "Acceleration")));
    const KeyCode left = keyCodeFromName(prefs.getString(PrefKeys::Binding(1, PrefKeys::DeviceDesktop, "Left")));
    input.queueKey(up, true);
    for (int frame = 0; frame < frames; ++frame) {
        // Each car turns one way and the other in its own rhythm; player 1 by key.
        if (frame % 90 == 30) input.queueKey(left, true);
        if (frame % 90 == 45) input.queueKey(left, false);
        for (std::size_t slot = 1; slot < cars.size(); ++slot) {
            if (!cars[slot]) continue;
            CarController& car = *cars[slot];
            car.Btn_AccelerationActivate();
            const int phase = (frame / (40 + 10 * static_cast<int>(slot))) % 3;
            if (phase == 0) car.Btn_LeftActivate();
            else if (phase == 1) car.Btn_RightActivate();
            else car.Btn_LeftDeactivate(), car.Btn_RightDeactivate();
        }
        world.stepFrames(1);
    }
    std::vector<CarEnd> out;
    for (CarController* car : cars)
        if (car && car->rb) out.push_back({car->rb->position(), car->rb->rotation(), car->rb->velocity()});
    return out;
}

TEST(SameRace, TwoRunsWithTheSameSeedAndInputsEndWithEveryCarInTheSamePlace) {
    constexpr int kFrames = 2500; // 50 s: past the countdown, into the walls and each other
    const std::vector<CarEnd> first = runScriptedRace(7, kFrames);
    ASSERT_EQ(first.size(), 4u);
    // Again, then with nobody watching: what only shows (wheels, a leaning body) is
    // passed over then, and the race must not notice.
    for (const bool presenting : {true, false}) {
        const std::vector<CarEnd> again = runScriptedRace(7, kFrames, presenting);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_TRUE(first[i] == again[i]) << (presenting ? "" : "unwatched: ") << "car " << i << " ended at (" << first[i].position.x
                                              << ", " << first[i].position.y << ", " << first[i].position.z << ") then at ("
                                              << again[i].position.x << ", " << again[i].position.y << ", " << again[i].position.z << ")";
        }
    }
    // Printed so that a change meant to leave the race alone can be checked against the
    // figures from before it.
    for (std::size_t i = 0; i < first.size(); ++i)
        std::printf("[ same race ] car %zu at (%.9g, %.9g, %.9g)\n", i, first[i].position.x, first[i].position.y, first[i].position.z);
    // The race went somewhere: every car left its grid slot.
    const std::vector<CarEnd> start = runScriptedRace(7, 1);
    ASSERT_EQ(start.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_GT(glm::length(first[i].position - start[i].position), 5.f) << "car " << i << " hardly moved";
}

} // namespace
} // namespace velox::test
