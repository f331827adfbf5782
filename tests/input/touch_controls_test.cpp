// The first track's touch-button group as the designer laid it out: hidden on a desktop,
// shown on a touch screen (or with --touch), and its five buttons drive player 1's car.

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "input/mobile_buttons.h"
#include "input/mobile_init_after_pause.h"
#include "race/game_manager.h"
#include "common/pref_keys.h"
#include "vehicle/car_controller.h"
#include "vehicle/init_mobile_inputs.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

struct TouchTrack {
    explicit TouchTrack(bool touchControls) {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        input->setTouchControls(touchControls);
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
        prefs->setString(PrefKeys::Which_GameMode, PrefKeys::ModeArcade);
        prefs->setInt(PrefKeys::HowManyPlayers, 2);
        loaded = world.engine.scenes().loadFileNow("scenes/tracks/track_01.json");
    }
    Object* group() {
        for (Object* root : world.engine.activeScene().roots())
            if (root->name() == "Canvas_MobileButtons") return root;
        return nullptr;
    }
    MobileInitAfterPause* resume() { return world.engine.activeScene().findComponent<MobileInitAfterPause>(); }

    TestWorld world;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
    std::string loaded;
};

TEST(TouchControls, HiddenWithoutATouchScreenAndNotBroughtBackAfterPause) {
    TouchTrack t(false);
    ASSERT_EQ(t.loaded, "");
    t.world.stepFrames(2);
    ASSERT_NE(t.group(), nullptr);
    EXPECT_FALSE(t.group()->activeSelf());
    ASSERT_NE(t.resume(), nullptr);
    EXPECT_FALSE(t.resume()->b_MobileInputActivated);
    t.resume()->ActivateMobileInput();
    EXPECT_FALSE(t.group()->activeSelf());
}

// On a touch screen player 1's HUD boxes (minimap, speedometer, position) move aside so
// that no touch button covers any of them.
TEST(TouchControls, PlayerOnesHudKeepsClearOfTheButtons) {
    TouchTrack t(true);
    ASSERT_EQ(t.loaded, "");
    t.world.stepFrames(2);
    t.world.scene().system<UiSystem>().layout();
    Object* hud = t.world.scene().find("HUD_P1");
    ASSERT_NE(hud, nullptr);
    std::vector<Image*> boxes;
    hud->getComponentsInChildren<Image>(boxes);
    ASSERT_GT(boxes.size(), 5u);
    for (const char* name : {"Btn_Left", "Btn_Right", "Btn_Acce", "Btn_Break", "Btn_Respawn"}) {
        const auto* button = t.group()->findChild(name)->getComponent<RectTransform>();
        for (const Image* box : boxes) {
            const auto* r = box->object().getComponent<RectTransform>();
            const bool overlap = r->screenMin().x < button->screenMax().x && button->screenMin().x < r->screenMax().x &&
                                 r->screenMin().y < button->screenMax().y && button->screenMin().y < r->screenMax().y;
            EXPECT_FALSE(overlap) << name << " covers " << box->object().name();
        }
    }
}

// Each of the five buttons operates exactly its own control.
TEST(TouchControls, ShownWithTouchControlsWithOneButtonPerControl) {
    TouchTrack t(true);
    ASSERT_EQ(t.loaded, "");
    t.world.stepFrames(2);
    ASSERT_NE(t.group(), nullptr);
    EXPECT_TRUE(t.group()->activeSelf());
    EXPECT_EQ(Game_Manager::instance->canvasMobileInputs, t.group());
    ASSERT_NE(t.resume(), nullptr);
    EXPECT_TRUE(t.resume()->b_MobileInputActivated);
    struct Expect {
        const char* name;
        bool left, right, accelerate, brake, respawn;
    };
    const Expect buttons[] = {{"Btn_Left", true, false, false, false, false},
                              {"Btn_Right", false, true, false, false, false},
                              {"Btn_Acce", false, false, true, false, false},
                              {"Btn_Break", false, false, false, true, false},
                              {"Btn_Respawn", false, false, false, false, true}};
    auto* grp = t.group()->getComponent<InitMobileInputs>();
    ASSERT_NE(grp, nullptr);
    for (const Expect& e : buttons) {
        Object* o = t.group()->findChild(e.name);
        ASSERT_NE(o, nullptr) << e.name;
        auto* b = o->getComponent<MobileButtons>();
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->grpInputs, grp) << e.name;
        EXPECT_EQ(b->btn_Left, e.left) << e.name;
        EXPECT_EQ(b->btn_Right, e.right) << e.name;
        EXPECT_EQ(b->btn_Accelerate, e.accelerate) << e.name;
        EXPECT_EQ(b->btn_Break, e.brake) << e.name;
        EXPECT_EQ(b->btn_Respawn, e.respawn) << e.name;
    }
}

// Player 1's car attaches itself to the group when it loads its bindings; player 2's,
// starting in the same race, does not take the buttons over. A mouse press on the
// laid-out accelerate button then reaches player 1's car and no other.
TEST(TouchControls, ButtonsDrivePlayerOnesCarInATwoPlayerRace) {
    TouchTrack t(true);
    ASSERT_EQ(t.loaded, "");
    t.world.stepFrames(3); // grid on the first frame, the cars start on the next
    CarController* p1 = Game_Manager::instance->list_Cars[0];
    CarController* p2 = Game_Manager::instance->list_Cars[1];
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    auto* grp = t.group()->getComponent<InitMobileInputs>();
    ASSERT_NE(grp, nullptr);
    EXPECT_EQ(grp->carController, p1);

    const glm::vec2 at = shownCentre(*t.group()->findChild("Btn_Acce"));
    t.input->queueMouseButton(0, true, at);
    t.world.stepFrames(1);
    EXPECT_TRUE(p1->b_btn_Acce);
    EXPECT_FALSE(p2->b_btn_Acce);
    t.input->queueMouseButton(0, false, at);
    t.world.stepFrames(1);
    EXPECT_FALSE(p1->b_btn_Acce);
}

// Two fingers, on accelerate and then on brake; lifting the brake finger leaves the car
// coasting although the accelerate finger is still down.
TEST(TouchControls, LiftingBrakeWhileAccelerateIsHeldCoasts) {
    TouchTrack t(true);
    ASSERT_EQ(t.loaded, "");
    t.world.stepFrames(3);
    Game_Manager::instance->RaceStart(); // no need to sit through the countdown
    CarController* p1 = Game_Manager::instance->list_Cars[0];
    ASSERT_NE(p1, nullptr);
    auto centre = [&](const char* name) { return shownCentre(*t.group()->findChild(name)); };
    t.input->queuePointer({PointerEvent::Kind::Down, 1, centre("Btn_Acce")});
    t.world.stepFrames(10);
    EXPECT_TRUE(p1->b_CarAccelerate);
    EXPECT_GT(p1->Input_Acceleration, 0.f);
    t.input->queuePointer({PointerEvent::Kind::Down, 2, centre("Btn_Break")});
    t.world.stepFrames(1);
    t.input->queuePointer({PointerEvent::Kind::Up, 2, centre("Btn_Break")});
    t.world.stepFrames(2);
    EXPECT_FALSE(p1->b_btn_Acce);
    EXPECT_FALSE(p1->b_btn_Break);
    EXPECT_FALSE(p1->b_CarAccelerate);
}

// The pause menu's resume button brings the group back after the pause hid it.
TEST(TouchControls, ResumeButtonShowsTheGroupAgain) {
    TouchTrack t(true);
    ASSERT_EQ(t.loaded, "");
    t.world.stepFrames(2);
    t.group()->setActive(false); // hidden while the pause menu shows
    Object* resume = t.world.engine.activeScene().find("Canvas_MainMenu")->findChild("Page_Pause/Btn_Resume");
    ASSERT_NE(resume, nullptr);
    resume->getComponent<Button>()->invokeClick();
    EXPECT_TRUE(t.group()->activeSelf());
}

} // namespace
} // namespace velox::test
