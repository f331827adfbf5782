// The whole game in one process, from a fresh store: the consent page, the launch
// screen, the menus by keyboard, the loading page, a race a robot drives through the
// player's keys, the results and back to the menu. The same path the real binary takes.
#include "robot_driver.h"
#include "frontend/front_end_world.h"

#include "common/pref_keys.h"
#include "engine/core/scene_manager.h"
#include "engine/services/advertising_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "frontend/menu_manager.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

struct WholeGame : FrontEndWorld {
    WholeGame() {
        EXPECT_EQ(world.engine.scenes().loadBuildList("build_list.json"), "");
        EXPECT_EQ(world.engine.scenes().loadNow(0), "");
        world.stepFrames(1);
    }
    std::string scene() { return world.engine.activeScene().name(); }
    /// Frames until the named scene runs (false when it does not within the limit).
    bool waitForScene(const std::string& name, int frames = 600) {
        for (int i = 0; i < frames && scene() != name; ++i) world.stepFrames(1);
        return scene() == name;
    }
    std::string focused() {
        const auto* es = world.engine.find("EventSystem")->getComponent<EventSystem>();
        return es->selected() ? es->selected()->name() : "(nothing)";
    }
    int menuPage() { return world.engine.find("Canvas_MainMenu")->getComponent<Menu_Manager>()->CurrentPage; }
};

/// Drives player 1's car with the robot until the race is over for the player.
bool raceToTheEnd(WholeGame& g, double maxSeconds) {
    Game_Manager* gm = Game_Manager::instance;
    if (!gm || gm->list_Cars.empty() || !gm->list_Cars[0]) return false;
    CarController& car = *gm->list_Cars[0];
    for (int i = 0; i < 400 && car.b_CountdownActivate; ++i) g.world.stepFrames(1); // the countdown holds the grid
    const TrackPath& path = *g.world.engine.find("Track_Path")->getComponent<TrackPath>();
    RobotPlayer robot(*g.input, *g.prefs, 1);
    if (!robot.hasKeys()) return false;
    robot.takeWheel(car, path);
    const double end = g.world.engine.clock().time() + maxSeconds;
    while (g.world.engine.clock().time() < end && !gm->lapcounter->raceFinished[0]) {
        robot.drive();
        g.world.stepFrames(1);
    }
    robot.letGo();
    return gm->lapcounter->raceFinished[0];
}

TEST(WholeGame, FromConsentThroughTheMenusToTheResultsOfARace) {
    WholeGame g;
    ASSERT_EQ(g.scene(), "Consent");
    ASSERT_EQ(g.focused(), "Btn_Accept");
    g.press(Key::Return);
    ASSERT_TRUE(g.waitForScene("Launch"));
    EXPECT_EQ(g.app->advertising().consent().size(), 1u);
    ASSERT_TRUE(g.waitForScene("MainMenu", 200)) << "the launch screen waits two seconds";
    g.world.stepFrames(1);
    EXPECT_EQ(g.menuPage(), 0);

    for (const char* expected : {"Btn_Solo", "Btn_Arcade", "Btn_ChooseTrack", "Btn_Play"}) {
        ASSERT_EQ(g.focused(), expected);
        g.press(Key::Return);
    }
    EXPECT_EQ(g.menuPage(), 10) << "the loading page";
    ASSERT_TRUE(g.waitForScene("Track_01", 120));
    g.world.stepFrames(1); // the race manager builds the grid on its first frame
    EXPECT_EQ(g.prefs->getInt(PrefKeys::WeAreOnTrack), 1);

    ASSERT_TRUE(raceToTheEnd(g, 300)) << "the robot finishes three laps";
    g.world.runFor(2.5);
    Game_Manager& gm = *Game_Manager::instance;
    ASSERT_EQ(gm.canvas_MainMenu->CurrentPage, 6) << "the results";

    // From the results back to the menu, which opens on the track page after a race.
    ASSERT_EQ(g.focused(), "Btn_RestartGame");
    g.press(Key::RightArrow);
    ASSERT_EQ(g.focused(), "Btn_BackToMenu");
    g.press(Key::Return);
    ASSERT_TRUE(g.waitForScene("MainMenu", 30));
    g.world.stepFrames(1);
    EXPECT_EQ(g.menuPage(), 2);
    EXPECT_EQ(g.focused(), "Btn_Play");
    EXPECT_EQ(g.prefs->getInt(PrefKeys::WeAreOnTrack, -1), 0);
}

} // namespace
} // namespace velox::test

#include "engine/input/sdl_virtual_pad.h"

namespace velox::test {
namespace {

// SDL's controller order, as in the SDL pad tests (no SDL header here).
enum SdlPadButton { PadA = 0, PadDpadDown = 12 };
enum SdlPadAxis { PadLeftX = 0, PadTriggerRight = 5 };

TEST(WholeGame, TheSamePathWithAPad) {
    WholeGame g;
    ASSERT_TRUE(g.input->startSdl());
    std::string error;
    auto pad = SdlVirtualPad::attach(&error);
    if (!pad) GTEST_SKIP() << "no virtual pads here: " << error;
    g.world.stepFrames(2);
    ASSERT_EQ(g.input->padCount(), 1);
    auto press = [&](int button) {
        pad->setButton(button, true);
        g.world.stepFrames(1);
        pad->setButton(button, false);
        g.world.stepFrames(1);
    };

    ASSERT_EQ(g.focused(), "Btn_Accept");
    press(PadA);
    ASSERT_TRUE(g.waitForScene("Launch")) << "the pad's Validate button accepts";
    ASSERT_TRUE(g.waitForScene("MainMenu", 200));
    g.world.stepFrames(1);
    press(PadA); // Solo
    press(PadA); // Arcade
    ASSERT_EQ(g.focused(), "Btn_ChooseTrack");
    // The stick browses the cars: a push steps once, whatever its length.
    pad->setAxis(PadLeftX, 32767);
    g.world.stepFrames(10);
    pad->setAxis(PadLeftX, 0);
    g.world.stepFrames(2);
    EXPECT_EQ(g.prefs->getInt(PrefKeys::PlayerCarLastSelection(0)), 1);
    press(PadDpadDown); // the d-pad moves the focus as the arrows do; Choose track keeps it
    press(PadA);
    ASSERT_EQ(g.focused(), "Btn_Play");
    press(PadA);
    ASSERT_TRUE(g.waitForScene("Track_01", 120));
    g.world.stepFrames(1);
    ASSERT_TRUE(raceToTheEnd(g, 300));
    g.world.runFor(2.5);
    ASSERT_EQ(Game_Manager::instance->canvas_MainMenu->CurrentPage, 6) << "the results";

    // Restart: the same track from its start.
    ASSERT_EQ(g.focused(), "Btn_RestartGame");
    Game_Manager* before = Game_Manager::instance;
    press(PadA);
    // The track loads again in the background: a few frames, more as the scenery grows.
    for (int i = 0; i < 120 && Game_Manager::instance == before; ++i) g.world.stepFrames(1);
    g.world.stepFrames(1); // the new race manager builds its grid on its first frame
    ASSERT_EQ(g.scene(), "Track_01");
    Game_Manager* again = Game_Manager::instance;
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, before) << "the track was loaded again";
    EXPECT_FALSE(again->lapcounter->raceFinished[0]) << "a new race";
    EXPECT_TRUE(again->list_Cars[0]->b_CountdownActivate) << "held by a new countdown";
    EXPECT_EQ(again->canvas_MainMenu->CurrentPage, 5) << "the race pages, not the results";
}

/// Frames until the car's throttle and steering settle (they ease toward what is held).
void settle(WholeGame& g) { g.world.stepFrames(40); }

TEST(WholeGame, APadPluggedInAndOutAHundredTimesDuringARaceLeavesNoStuckControl) {
    WholeGame g;
    ASSERT_TRUE(g.input->startSdl());
    g.press(Key::Return); // consent
    ASSERT_TRUE(g.waitForScene("MainMenu", 400));
    g.world.stepFrames(1);
    for (int i = 0; i < 4; ++i) g.press(Key::Return); // Solo, Arcade, Choose track, Play
    ASSERT_TRUE(g.waitForScene("Track_01", 120));
    g.world.stepFrames(1);
    Game_Manager* gm = Game_Manager::instance;
    ASSERT_TRUE(gm && !gm->list_Cars.empty() && gm->list_Cars[0]);
    CarController& car = *gm->list_Cars[0];
    for (int i = 0; i < 400 && car.b_CountdownActivate; ++i) g.world.stepFrames(1);
    ASSERT_FALSE(car.b_CountdownActivate);

    // Each pad goes away while its throttle and stick are held: what it held must not
    // stay held once it is gone.
    constexpr int kPlugs = 100;
    for (int i = 0; i < kPlugs; ++i) {
        std::string error;
        auto pad = SdlVirtualPad::attach(&error);
        if (!pad && i == 0) GTEST_SKIP() << "no virtual pads here: " << error;
        ASSERT_TRUE(pad) << "plug " << i << ": " << error;
        pad->setAxis(PadTriggerRight, 32767);
        pad->setAxis(PadLeftX, i % 2 ? 32767 : -32768);
        g.world.stepFrames(1 + i % 3);
        ASSERT_EQ(g.input->padCount(), 1) << "plug " << i;
        pad.reset();
        g.world.stepFrames(1 + i % 2);
        ASSERT_EQ(g.input->padCount(), 0) << "unplug " << i;
    }
    ASSERT_EQ(g.scene(), "Track_01");
    ASSERT_EQ(Game_Manager::instance, gm);
    settle(g);
    EXPECT_FLOAT_EQ(car.Input_Acceleration, 0.f) << "no throttle left held by a pad that is gone";
    EXPECT_FLOAT_EQ(car.btn_Rotation, 0.f) << "no steering left held by a pad that is gone";

    // Player 1's keys still drive the car.
    struct Hold {
        const char* what;
        KeyCode key;
        int sdlAxis, raw;
        float CarController::*value;
        float expected;
    };
    const Hold holds[] = {
        {"throttle", Key::UpArrow, PadTriggerRight, 32767, &CarController::Input_Acceleration, 1.f},
        {"left", Key::LeftArrow, PadLeftX, -32768, &CarController::btn_Rotation, -1.f},
        {"right", Key::RightArrow, PadLeftX, 32767, &CarController::btn_Rotation, 1.f},
    };
    for (const Hold& h : holds) {
        g.input->queueKey(h.key, true);
        settle(g);
        EXPECT_NEAR(car.*h.value, h.expected, 0.05f) << "key " << h.what;
        g.input->queueKey(h.key, false);
        settle(g);
        EXPECT_NEAR(car.*h.value, 0.f, 0.05f) << "key " << h.what << " let go";
    }

    // And a pad plugged in last steers and accelerates it.
    std::string error;
    auto pad = SdlVirtualPad::attach(&error);
    ASSERT_TRUE(pad) << error;
    g.world.stepFrames(2);
    ASSERT_EQ(g.input->padCount(), 1);
    for (const Hold& h : holds) {
        pad->setAxis(h.sdlAxis, h.raw);
        settle(g);
        EXPECT_NEAR(car.*h.value, h.expected, 0.05f) << "pad " << h.what;
        pad->setAxis(h.sdlAxis, h.sdlAxis == PadTriggerRight ? -32768 : 0);
        settle(g);
        EXPECT_NEAR(car.*h.value, 0.f, 0.05f) << "pad " << h.what << " let go";
    }
}

} // namespace
} // namespace velox::test
