// A whole race on the first track, as a player sees it: the countdown holds the grid and
// lets it go on its last text, a robot player (robot_driver.h) drives player 1's car
// through the bound keys, the HUD shows the live position, lap and timer, and crossing
// the line after the third lap ends the race with player 1's time stored under
// "CurrentScore".
//
// The same race runs in a window when VELOX_ROBOT_SHOTS names a folder, writing
// screenshots there along the way (run it under xvfb-run; see RobotRaceInWindow below).

#include "robot_driver.h"
#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "common/time_texts.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "frontend/menu_manager.h"
#include "race/countdown.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velox::test {
namespace {

constexpr const char* kTrackFile = "scenes/tracks/track_01.json";

/// The game's services for a race, with a window and renderer when asked for.
struct RaceWorld {
    explicit RaceWorld(bool window) {
        registerGameTypes(world.engine.types());
        if (window) {
            this->window = &world.engine.setService(std::make_unique<Window>(world.engine));
            WindowOptions options;
            options.vsync = false;
            windowError = this->window->open(options);
        }
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        if (window && windowError.empty()) {
            auto backend = makeGlRenderBackend(world.engine, *this->window, windowError);
            if (backend) {
                renderer = &world.engine.setService(std::make_unique<Renderer>(world.engine, std::move(backend)));
                renderer->addOverlaySource([e = &world.engine](UiDrawList& list) { UiSystem::drawAll(*e, list); });
            }
        }
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    }
    /// Writes a PNG of the next frame drawn.
    void shoot(const std::string& file) {
        if (!renderer) return;
        renderer->requestScreenshot(file);
        world.stepFrames(1);
        EXPECT_EQ(renderer->screenshotState(), Renderer::ScreenshotState::Written) << renderer->screenshotError();
    }

    TestWorld world;
    Window* window = nullptr;
    Renderer* renderer = nullptr;
    std::string windowError;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
};

/// What the race showed, frame by frame.
struct RaceLog {
    std::vector<std::string> countdownTexts;
    bool releasedOnTheLastText = false;
    std::vector<std::string> lapTexts;
    int timerMismatches = 0;
    int positionMismatches = 0;
    bool finished = false;
    float driven = 0;
};

/// Runs a one- or two-player Arcade race with a robot at each player's keys until
/// player 1 has finished (or `maxSeconds` of game time). `each(frame, robots)` is
/// called after every frame of driving.
RaceLog runRace(RaceWorld& w, int players, double maxSeconds,
                const std::function<void(std::vector<RobotPlayer>&)>& each = {}) {
    RaceLog log;
    w.prefs->setString(PrefKeys::Which_GameMode, PrefKeys::ModeArcade);
    w.prefs->setInt(PrefKeys::HowManyPlayers, players);
    EXPECT_EQ(w.world.engine.scenes().loadFileNow(kTrackFile), "");
    w.world.stepFrames(1);
    Game_Manager* gm = Game_Manager::instance;
    if (!gm) {
        ADD_FAILURE() << "no race manager";
        return log;
    }
    LapCounter& lc = *gm->lapcounter;
    Text* countdown = gm->countdown->txt_Countdown;
    const TrackPath& path = *w.world.scene().find("Track_Path")->getComponent<TrackPath>();

    // The countdown: one text per second, the grid held until the last.
    CarController& car = *gm->list_Cars[0];
    for (int i = 0; i < 400 && car.b_CountdownActivate; ++i) {
        if (log.countdownTexts.empty() || log.countdownTexts.back() != countdown->text)
            log.countdownTexts.push_back(countdown->text);
        w.world.stepFrames(1);
    }
    log.countdownTexts.push_back(countdown->text);
    log.releasedOnTheLastText = !car.b_CountdownActivate && countdown->text == gm->countdown->list_Txt.back();

    std::vector<RobotPlayer> robots;
    for (int p = 0; p < players; ++p) {
        robots.emplace_back(*w.input, *w.prefs, p + 1);
        robots.back().takeWheel(*gm->list_Cars[static_cast<std::size_t>(p)], path);
    }
    const double end = w.world.engine.clock().time() + maxSeconds;
    while (w.world.engine.clock().time() < end && !lc.raceFinished[0]) {
        for (RobotPlayer& r : robots) r.drive();
        w.world.stepFrames(1);
        if (each) each(robots);
        // The HUD is live: the timer reads the race time, the position the ranking.
        if (!lc.raceFinished[0]) {
            log.timerMismatches += lc.Txt_Timer->text != RaceTimeText(lc.Timer);
            const std::string position = lc.Txt_P1->text;
            log.positionMismatches += position.size() != 3 || position[0] < '1' || position[0] > '4' || position.substr(1) != "/4";
        }
        if (log.lapTexts.empty() || log.lapTexts.back() != lc.Txt_P1_Lap->text) log.lapTexts.push_back(lc.Txt_P1_Lap->text);
    }
    for (RobotPlayer& r : robots) r.letGo();
    log.finished = lc.raceFinished[0];
    log.driven = robots.front().driven();
    return log;
}

TEST(RobotRace, ThreeLapsOnTheFirstTrackEndTheRaceWithPlayerOnesTime) {
    RaceWorld w(false);
    const RaceLog log = runRace(w, 1, 300);
    Game_Manager& gm = *Game_Manager::instance;
    LapCounter& lc = *gm.lapcounter;

    EXPECT_EQ(log.countdownTexts, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_TRUE(log.releasedOnTheLastText) << "the cars go with the last text";
    EXPECT_EQ(log.lapTexts, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(log.timerMismatches, 0);
    EXPECT_EQ(log.positionMismatches, 0);
    ASSERT_TRUE(log.finished) << "player 1 drove " << log.driven << " m";
    EXPECT_GT(log.driven, 3 * w.world.scene().find("Track_Path")->getComponent<TrackPath>()->length());

    // Player 1's time, to the millisecond, for the results and the leaderboard.
    std::printf("[ robot race ] three laps in %s, finishing %d/4\n", RaceTimeText(lc.carTime[0]).c_str(), lc.carPosition[0]);
    EXPECT_GT(lc.carTime[0], 60.f);
    EXPECT_EQ(w.prefs->getInt(PrefKeys::CurrentScore, -1), static_cast<int>(std::nearbyint(lc.carTime[0] * 1000.f)));
    EXPECT_TRUE(gm.list_Cars[0]->raceIsFinished);
    EXPECT_EQ(gm.canvas_MainMenu->CurrentPage, 10) << "congratulations";
    EXPECT_EQ(lc.Txt_Timer->text, RaceTimeText(lc.carTime[0])) << "the finish time is held";
    w.world.runFor(2.1);
    EXPECT_EQ(gm.canvas_MainMenu->CurrentPage, 6) << "then the results";
}

// The same race in a window, for looking at: only when VELOX_ROBOT_SHOTS names a folder.
//   VELOX_ROBOT_SHOTS=/tmp/shots VELOX_ROBOT_PLAYERS=2 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/tests/velox_tests --gtest_filter=RobotRaceInWindow.*
// (one command line; without VELOX_ROBOT_PLAYERS the race has one player).
TEST(RobotRaceInWindow, WritesScreenshotsAlongTheRace) {
    const char* dir = std::getenv("VELOX_ROBOT_SHOTS");
    if (!dir) GTEST_SKIP() << "set VELOX_ROBOT_SHOTS to a folder to watch a race in a window";
    const char* playersText = std::getenv("VELOX_ROBOT_PLAYERS");
    const int players = playersText && std::string(playersText) == "2" ? 2 : 1;
    RaceWorld w(true);
    ASSERT_EQ(w.windowError, "");
    ASSERT_NE(w.renderer, nullptr);
    const std::string prefix = fmt::format("{}/p{}_", dir, players);

    // The tightest turn of the path: where the heading turns most over 20 m.
    float hairpin = 0, sharpest = 0;
    bool pathRead = false;
    float length = 0;
    std::vector<float> marks;
    std::size_t nextMark = 0;
    int frame = 0;
    runRace(w, players, 300, [&](std::vector<RobotPlayer>& robots) {
        ++frame;
        if (!pathRead) {
            const TrackPath& path = *w.world.scene().find("Track_Path")->getComponent<TrackPath>();
            length = path.length();
            for (float s = 0; s < length; s += 2.f) {
                const glm::vec3 a = path.routePoint(s - 10.f).direction, b = path.routePoint(s + 10.f).direction;
                const float turn = std::acos(std::clamp(glm::dot(glm::normalize(glm::vec2(a.x, a.z)), glm::normalize(glm::vec2(b.x, b.z))), -1.f, 1.f));
                if (turn > sharpest) sharpest = turn, hairpin = s;
            }
            // Second lap: on the start straight at speed, into, in and out of the tightest turn.
            // Metres driven from the grid to path distance s on the second lap.
            const float startOffset = std::fmod(robots.front().start, length);
            auto along = [&](float s) { return length + std::fmod(s - startOffset + 2 * length, length); };
            marks = {200.f, along(60.f), along(hairpin - 25.f), along(hairpin), along(hairpin + 25.f)};
            std::sort(marks.begin(), marks.end());
            pathRead = true;
            std::printf("[ robot window ] tightest turn at %.0f m of %.0f m (%.0f degrees over 20 m)\n", hairpin, length,
                        glm::degrees(sharpest));
        }
        if (frame == 60) w.shoot(prefix + "race_start.png");
        if (nextMark < marks.size() && robots.front().driven() >= marks[nextMark]) {
            w.shoot(fmt::format("{}lap_at_{:04.0f}m.png", prefix, marks[nextMark]));
            ++nextMark;
        }
    });
    w.shoot(prefix + "finish.png");
    w.world.runFor(2.1);
    w.shoot(prefix + "after_finish.png");
}

} // namespace
} // namespace velox::test
