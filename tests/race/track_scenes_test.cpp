// Every track of the build list, loaded from its data file and raced headless: the scene
// contract (every name and tag that the game's behaviours look up) holds once the scene is
// created, and the grid is built on the first frame.

#include "support/test_world.h"
#include "support/track_scenes.h"

#include "app/register_game.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/path/track_path.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/camera_rect.h"
#include "engine/ui/polyline.h"
#include "engine/ui/text.h"
#include "frontend/menu_manager.h"
#include "race/best_lap_display.h"
#include "race/cam_follow.h"
#include "race/countdown.h"
#include "race/countdown_view.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "race/minimap.h"
#include "race/speedometer.h"
#include "common/pref_keys.h"
#include "race/track_builder.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace velox::test {
namespace {

struct TrackWorld {
    TrackWorld() {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    }
    /// Stores the race choices as the menus would and loads the track.
    std::string loadRace(const TrackScene& track, const char* mode, int players) {
        prefs->setString(PrefKeys::Which_GameMode, mode);
        prefs->setInt(PrefKeys::HowManyPlayers, players);
        return world.engine.scenes().loadFileNow(track.file);
    }
    TestWorld world;
    PreferenceStore* prefs = nullptr;
};

class TrackScenes : public ::testing::TestWithParam<TrackScene> {};
INSTANTIATE_TEST_SUITE_P(BuildList, TrackScenes, ::testing::ValuesIn(trackScenes()), trackCaseName);

TEST_P(TrackScenes, LoadWithTheWholeSceneContract) {
    TrackWorld t;
    ASSERT_EQ(t.loadRace(GetParam(), "Arcade", 1), "");
    Scene& scene = t.world.scene();
    for (const char* name : {"Game_Manager", "StartLine_lapCounter", "Track_Path", "Start_Position_01", "Start_Position_02",
                             "Start_Position_03", "Start_Position_04", "P1_Target", "P2_Target", "P3_Target", "P4_Target",
                             "P1_Target/P1_Target_Part2", "P2_Target/P2_Target_Part2", "P3_Target/P3_Target_Part2",
                             "P4_Target/P4_Target_Part2", "LeaderboardSystem", "EventSystem",
                             "Check_GamepadInputs", "PauseManager", "Canvas_MainMenu"})
        EXPECT_NE(scene.find(name), nullptr) << name;
    // The touch buttons are there, hidden on a machine without a touch screen.
    bool touchGroup = false;
    for (const Object* root : scene.roots()) touchGroup |= root->name() == "Canvas_MobileButtons" && !root->activeSelf();
    EXPECT_TRUE(touchGroup);
    // The pause page is hidden at start; the pause step finds its sound button once it opens.
    EXPECT_NE(scene.find("Canvas_MainMenu")->findChild("Page_Pause/btn_Sound"), nullptr);
    for (const char* name : {"P1_Target_Part2", "P4_Target_Part2"}) EXPECT_NE(t.world.engine.find(name), nullptr) << name;
    for (const char* tag : {"Checkpoint", "RespawnZone", "TriggerAI", "TriggerStart", "Wall", "CarCamera"})
        EXPECT_FALSE(scene.findAll(tag).empty()) << tag;
    EXPECT_EQ(scene.findAll("Wall").size(), 2u);

    auto* builder = scene.findComponent<TrackBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_TRUE(builder->built());
    const float length = scene.find("Track_Path")->getComponent<TrackPath>()->length();
    // A lap of half a minute to a minute at racing speed.
    EXPECT_GE(length, 700.f);
    EXPECT_LE(length, 1800.f);
    // About one checkpoint every 20 m.
    const auto checkpoints = scene.findAll("Checkpoint").size();
    EXPECT_NEAR(static_cast<float>(checkpoints), length / 20.f, 2.f);

    // The race manager's pages and displays are all wired.
    Game_Manager* gm = Game_Manager::instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(gm->canvas_MainMenu, nullptr);
    EXPECT_NE(gm->lapcounter, nullptr);
    EXPECT_NE(gm->countdown, nullptr);
    EXPECT_NE(gm->cam_P1, nullptr);
    EXPECT_NE(gm->cam_P2, nullptr);
    EXPECT_NE(gm->leaderboard, nullptr);
    for (Object* o : {gm->Player1Position, gm->Player1PositionPart2, gm->Player2Position, gm->Player2PositionPart2,
                      gm->Player1LapCounter, gm->Player2LapCounter, gm->obj_LineSplitScreen_Part_01,
                      gm->obj_LineSplitScreen_Part_02, gm->buttonRestartGame_FirstSelectedGameObject,
                      gm->buttonValidateLetter_FirstSelectedGameObject, gm->canvasMobileInputs})
        EXPECT_NE(o, nullptr);
    EXPECT_EQ(gm->lapcounter->car.size(), 4u);
}

TEST_P(TrackScenes, FirstFrameBuildsAGridOfFourDistinctCarsOnTheRoad) {
    TrackWorld t;
    ASSERT_EQ(t.loadRace(GetParam(), "Arcade", 1), "");
    t.world.stepFrames(2);
    Game_Manager* gm = Game_Manager::instance;
    ASSERT_NE(gm, nullptr);
    std::set<std::string> names;
    for (int slot = 0; slot < 4; ++slot) {
        CarController* car = gm->list_Cars[slot];
        ASSERT_NE(car, nullptr) << "slot " << slot;
        names.insert(car->object().name());
        const glm::vec3 start = t.world.scene().find("Start_Position_0" + std::to_string(slot + 1))->transform().position();
        EXPECT_LT(glm::distance(car->transform().position(), start), 1.f) << "slot " << slot;
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(gm->canvas_MainMenu->CurrentPage, 5);
}

TEST_P(TrackScenes, CarsRestOnTheRoadWhileTheCountdownHoldsThem) {
    TrackWorld t;
    ASSERT_EQ(t.loadRace(GetParam(), "Arcade", 2), "");
    t.world.runFor(3);
    Game_Manager* gm = Game_Manager::instance;
    ASSERT_NE(gm, nullptr);
    for (int slot = 0; slot < 4; ++slot) {
        CarController* car = gm->list_Cars[slot];
        ASSERT_NE(car, nullptr);
        const glm::vec3 start = t.world.scene().find("Start_Position_0" + std::to_string(slot + 1))->transform().position();
        const glm::vec3 p = car->transform().position();
        EXPECT_NEAR(p.y, start.y, 0.6f) << "slot " << slot;
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(start.x, start.z)), 1.f) << "slot " << slot;
        EXPECT_GT(car->transform().up().y, 0.95f) << "slot " << slot << " stays upright";
    }
}

// What of the HUD each race shows: player 2's displays only in a two-player race, player
// 1's position everywhere but in Time Trial; lap and timer always.
TEST_P(TrackScenes, HudShowsEachPlayersDisplaysForTheRace) {
    struct Case {
        const char* mode;
        int players;
        bool p1Position, p2;
    };
    const Case cases[] = {{"Arcade", 1, true, false}, {"Arcade", 2, true, true}, {"TimeTrial", 1, false, false}};
    for (const Case& c : cases) {
        TrackWorld t;
        ASSERT_EQ(t.loadRace(GetParam(), c.mode, c.players), "");
        t.world.stepFrames(2);
        const LapCounter& lc = *Game_Manager::instance->lapcounter;
        EXPECT_NE(lc.inventoryItemCar, nullptr);
        const std::string what = std::string(c.mode) + " " + std::to_string(c.players);
        auto shown = [&](const Text* label) { return label && label->object().activeInHierarchy(); };
        EXPECT_EQ(shown(lc.Txt_P1), c.p1Position) << what;
        EXPECT_TRUE(shown(lc.Txt_P1_Lap)) << what;
        EXPECT_TRUE(shown(lc.Txt_Timer)) << what;
        for (const Text* label : {lc.Txt_P2, lc.Txt_P2_Lap, lc.Txt_P2_Timer}) EXPECT_EQ(shown(label), c.p2) << what;

        // Each shown HUD sits over its own player's camera and its widgets are that player's.
        const Game_Manager& gm = *Game_Manager::instance;
        for (int p = 1; p <= (c.p2 ? 2 : 1); ++p) {
            SCOPED_TRACE(what + ", player " + std::to_string(p));
            const Object* hud = t.world.scene().find("HUD_P" + std::to_string(p));
            ASSERT_NE(hud, nullptr);
            const auto* fit = hud->getComponent<CameraRect>();
            ASSERT_TRUE(fit && fit->camera());
            EXPECT_EQ(&fit->camera()->object(), &(p == 1 ? gm.cam_P1 : gm.cam_P2)->object());
            const auto* meter = hud->getComponentInChildren<Speedometer>();
            const auto* best = hud->getComponentInChildren<BestLapDisplay>();
            const auto* map = hud->getComponentInChildren<Minimap>();
            ASSERT_TRUE(meter && best && map);
            EXPECT_EQ(meter->playerNumber, p);
            EXPECT_EQ(best->playerNumber, p);
            EXPECT_EQ(map->playerNumber, p);
            EXPECT_TRUE(meter->txt_Speed && meter->rect_Bar && best->txt_BestLap);
            EXPECT_EQ(map->list_CarDots.size(), 4u);
            ASSERT_FALSE(map->list_TrackLines.empty());
            for (const Polyline* line : map->list_TrackLines) EXPECT_FALSE(line->points.empty()) << "the track drawn from Track_Path";
            // The countdown shows in this half: its own label in player 1's, a view of it in player 2's.
            std::vector<CountdownView*> views;
            hud->getComponentsInChildren<CountdownView>(views);
            EXPECT_FALSE(views.empty());
            if (p == 1) {
                EXPECT_TRUE(gm.countdown->txt_Countdown && gm.countdown->txt_Countdown->object().transform().parent() == &hud->transform());
            }
        }
    }
}

// Restarting a race loads the track scene again over the running one: the new scene has
// its own race manager, grid and countdown, and nothing of the old race is left.
TEST_P(TrackScenes, ReloadingTheTrackStartsAFreshRace) {
    TrackWorld t;
    ASSERT_EQ(t.loadRace(GetParam(), "Arcade", 1), "");
    t.world.runFor(5);
    ASSERT_NE(Game_Manager::instance, nullptr);
    ASSERT_TRUE(Game_Manager::instance->lapcounter->startTimer) << "the first race is under way";

    ASSERT_EQ(t.world.engine.scenes().loadFileNow(GetParam().file), "");
    t.world.stepFrames(1);
    Game_Manager* gm = Game_Manager::instance;
    ASSERT_NE(gm, nullptr) << "the new scene's race manager took over";
    EXPECT_EQ(gm->object().scene(), &t.world.scene());
    EXPECT_FALSE(gm->lapcounter->startTimer);
    EXPECT_EQ(gm->lapcounter->Timer, 0.f);
    int cars = 0;
    for (Object* o : t.world.scene().findAll("Car"))
        if (auto* car = o->getComponent<CarController>()) {
            ++cars;
            EXPECT_TRUE(car->b_CountdownActivate) << o->name() << " waits for the new countdown";
            EXPECT_EQ(car->gameManager, gm);
        }
    EXPECT_EQ(cars, 4);
    t.world.runFor(3.5);
    EXPECT_TRUE(gm->lapcounter->startTimer) << "the new countdown released the grid";
    EXPECT_FALSE(gm->list_Cars[0]->b_CountdownActivate);
}

// A track file whose path is missing or too short cannot be raced; the error names the file.
class BrokenTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(BrokenTrack, IsReportedWithItsFile) {
    TrackWorld t;
    const auto dir = std::filesystem::temp_directory_path() / ("velox_track_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/broken.json") << GetParam();
    t.world.engine.scenes().content().setRoot(dir.string());
    const std::string error = t.world.engine.scenes().loadFileNow("scenes/broken.json");
    auto* builder = t.world.scene().findComponent<TrackBuilder>();
    EXPECT_TRUE(!error.empty() || (builder && !builder->built()));
    bool named = error.find("broken.json") != std::string::npos;
    for (const auto& line : t.world.logLines) named = named || line.find("broken.json") != std::string::npos;
    EXPECT_TRUE(named);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    TrackScenes, BrokenTrack,
    ::testing::Values(
        R"({"name": "Broken", "objects": [{"name": "Track", "components": [{"type": "TrackBuilder"}]}]})",
        R"({"name": "Broken", "objects": [
              {"name": "Track_Path", "components": [{"type": "TrackPath", "waypoints": [[0, 0, 0], [0, 0, 50]]}]},
              {"name": "Track", "components": [{"type": "TrackBuilder"}]}]})"),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.index == 0 ? "NoPath" : "TwoWaypoints"; });

} // namespace
} // namespace velox::test
