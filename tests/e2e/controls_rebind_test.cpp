// A binding changed on the controls page drives the car in the next race. The real game
// rebinds player 1's accelerate to W through the page, played from a script; the race
// that follows starts from the store the game left behind and moves player 1's car on W
// and not on the Up arrow.
#include "e2e/run_process.h"
#include "support/scratch_dir.h"
#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "race/game_manager.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <fstream>
#include <iterator>

namespace velox::test {
namespace {

TEST(ControlsRebind, AccelerateReboundToWOnThePageDrivesTheCarOnWAndNotOnTheUpArrow) {
    ScratchDir scratch{"velox-controls-rebind"};
    const std::filesystem::path data = scratch.path() / "data";
    // The page opens with player 1's first row (steer left) selected.
    std::ofstream(scratch.path() / "rebind.vxs") << "at 0.3s key press DownArrow   # steer right\n"
                                                    "at 0.5s key press DownArrow   # accelerate\n"
                                                    "at 0.7s key press Return      # wait for the new key\n"
                                                    "at 1.0s key press W\n"
                                                    "at 1.3s key press Escape      # leave the page\n"
                                                    "at 1.6s quit\n";
    const ProcessResult run = runProcess({VELOX_TEST_BINARY, "--headless", "--scene", "Controls", "--data-dir", data.string(),
                                          "--script", (scratch.path() / "rebind.vxs").string()},
                                         {"DISPLAY", "WAYLAND_DISPLAY"}, {"ALSOFT_DRIVERS=null"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data / "prefs.json");
    const std::string stored{std::istreambuf_iterator<char>(in), {}};
    ASSERT_NE(stored.find(R"("PP_1_Desktop_Acceleration": "W")"), std::string::npos) << stored;
    ASSERT_NE(stored.find(R"("PP_1_Desktop_Left": "LeftArrow")"), std::string::npos) << "the rest are the defaults\n" << stored;

    // The next race, on the first track, from that store.
    TestWorld world;
    registerGameTypes(world.engine.types());
    PreferenceStore& prefs = world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), data.string()));
    ASSERT_TRUE(prefs.open());
    ASSERT_EQ(prefs.getString(PrefKeys::Binding(1, PrefKeys::DeviceDesktop, "Acceleration")), "W");
    Input& input = world.engine.setService(std::make_unique<Input>(world.engine));
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    // Time Trial: the car alone on the track, so nothing else moves it.
    prefs.setString(PrefKeys::Which_GameMode, PrefKeys::ModeTimeTrial);
    prefs.setInt(PrefKeys::HowManyPlayers, 1);
    ASSERT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json"), "");
    world.stepFrames(1);
    ASSERT_NE(Game_Manager::instance, nullptr);
    CarController& car = *Game_Manager::instance->list_Cars[0];
    for (int i = 0; i < 400 && car.b_CountdownActivate; ++i) world.stepFrames(1);
    ASSERT_FALSE(car.b_CountdownActivate) << "the race has started";

    const auto drive = [&](KeyCode key) {
        const glm::vec3 from = car.object().transform().position();
        input.queueKey(key, true);
        world.runFor(2.0);
        input.queueKey(key, false);
        world.runFor(1.5); // coast to a stop before the next try
        const glm::vec3 to = car.object().transform().position();
        return glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    };
    const float onUp = drive(Key::UpArrow), onW = drive(keyCodeFromName("W"));
    EXPECT_LT(onUp, 0.5f) << "the old key no longer accelerates";
    EXPECT_GT(onW, 5.f) << "the new one does";
}

} // namespace
} // namespace velox::test
