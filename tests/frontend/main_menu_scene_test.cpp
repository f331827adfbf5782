// The game's own main menu scene, driven by the keyboard alone: every page a button opens
// comes up with a widget focused, so a keyboard or pad player is never lost.
#include "frontend/front_end_world.h"

#include "common/pref_keys.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "frontend/car_selection.h"
#include "frontend/main_menu.h"
#include "frontend/menu_manager.h"
#include "support/track_scenes.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

struct RealMenu : FrontEndWorld {
    // Loads the scene by file, not by build index, and steps two frames before the tests look at
    // the page or the focus.
    RealMenu() {
        EXPECT_EQ(world.engine.scenes().loadFileNow("scenes/main_menu.json", "MainMenu"), "");
        world.stepFrames(2);
        menu = world.engine.find("Canvas_MainMenu")->getComponent<Menu_Manager>();
        events = world.engine.find("EventSystem")->getComponent<EventSystem>();
    }
    // Gives a readable word when nothing has the focus, so a lost focus fails as a plain text
    // mismatch instead of a null access.
    std::string focused() const { return events->selected() ? events->selected()->name() : "(nothing)"; }
    // Goes through the menu's own page number, so it reports the page the menu takes as current
    // and does not check that the page is visible.
    std::string page() const { return menu->List_GroupCanvas[menu->CurrentPage]->object().name(); }
    Menu_Manager* menu = nullptr;
    EventSystem* events = nullptr;
};

// Walks through the menu as one continuous session. A row gives the keys to press from wherever
// the row before it ended, then the page and the focus expected. The first row has no keys and
// checks the opening state.
TEST(MainMenuScene, EveryPageOpensWithAWidgetFocused) {
    struct Step {
        std::vector<KeyCode> keys; // pressed one after the other
        const char* page;
        const char* focus;
    };
    // From the hub: solo, Arcade, the car page, the track page, back, and round again.
    const Step walk[] = {
        {{}, "Page_Hub", "Btn_Solo"},
        {{Key::Return}, "Page_Mode", "Btn_Arcade"},
        {{Key::Return}, "Page_CarSelection", "Btn_ChooseTrack"},
        {{Key::Return}, "Page_TrackSelection", "Btn_Play"},
        {{Key::LeftArrow, Key::LeftArrow, Key::LeftArrow, Key::DownArrow, Key::Return}, "Page_CarSelection", "Btn_ChooseTrack"},
        {{Key::LeftArrow, Key::Return}, "Page_Hub", "Btn_Solo"},
        {{Key::DownArrow, Key::DownArrow, Key::Return}, "Page_Settings", "Slider_Volume"},
        {{Key::DownArrow}, "Page_Settings", "Mute"},
        {{Key::DownArrow}, "Page_Settings", "Btn_QualityLow"},
        {{Key::DownArrow}, "Page_Settings", "Btn_ResolutionPrevious"},
        {{Key::DownArrow, Key::Return}, "Page_Hub", "Btn_Solo"},
        {{Key::DownArrow, Key::DownArrow, Key::DownArrow, Key::Return}, "Page_QuitGame", "Btn_No"},
        {{Key::Return}, "Page_Hub", "Btn_Solo"},
    };
    // One menu serves the whole walk, so rows cannot be reordered or removed alone: the second
    // row's Return works only because the first left the focus on Btn_Solo.
    RealMenu m;
    for (const Step& s : walk) {
        // Each press takes two frames, down and then up, so the repeated arrows of a row count as
        // separate presses and not as one held key.
        for (KeyCode k : s.keys) m.press(k);
        EXPECT_EQ(m.page(), s.page);
        EXPECT_EQ(m.focused(), s.focus) << "on " << s.page;
    }
}

TEST(MainMenuScene, TwoPlayersGoStraightToTheCarsOfAnArcadeRace) {
    RealMenu m;
    m.press(Key::DownArrow);
    ASSERT_EQ(m.focused(), "Btn_TwoPlayers");
    m.press(Key::Return);
    EXPECT_EQ(m.page(), "Page_CarSelection");
    EXPECT_EQ(m.prefs->getInt(PrefKeys::HowManyPlayers), 2);
    EXPECT_EQ(m.prefs->getString(PrefKeys::Which_GameMode), "Arcade");
    EXPECT_NE(m.world.engine.find("Buttons_Choose_Car"), nullptr) << "player 2's arrows";
    const auto* cars = m.world.engine.find("CarSelection")->getComponent<CarSelection>();
    // Compares the two players' choices with each other and not with fixed numbers, so the default
    // cars can change without breaking the test.
    EXPECT_NE(cars->ListOfCars[0].currentCarSelection, cars->ListOfCars[1].currentCarSelection)
        << "a fresh store puts the two players on different cars";
    for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(m.prefs->hasKey(PrefKeys::PlayerCar(slot))) << "slot " << slot << " shown";
}

} // namespace
} // namespace velox::test

namespace velox::test {
namespace {

TEST(MainMenuScene, TheSettingsPageSetsTheMasterVolumeAndSwitchesSoundOff) {
    RealMenu m;
    // The same way to the settings as in the page walk: two steps down from Btn_Solo, then Return.
    for (KeyCode k : {Key::DownArrow, Key::DownArrow, Key::Return}) m.press(k);
    ASSERT_EQ(m.focused(), "Slider_Volume");
    m.press(Key::LeftArrow);
    // One step left from full volume takes 1.0 to 0.9. The tolerance absorbs float rounding, and
    // the fallback of -1 makes a missing key fail.
    EXPECT_NEAR(m.prefs->getFloat(PrefKeys::GlobalVolume, -1.f), 0.9f, 1e-4f) << "a tenth of the range per step";
    m.press(Key::DownArrow);
    ASSERT_EQ(m.focused(), "Mute");
    m.press(Key::Return);
    // Here the fallback matters most: with a default of 0 a key that was never written would pass
    // for silence.
    EXPECT_EQ(m.prefs->getFloat(PrefKeys::GlobalVolume, -1.f), 0.f) << "sound off";
}

} // namespace
} // namespace velox::test

#include "engine/ui/text.h"

namespace velox::test {
namespace {

TEST(MainMenuScene, TimeTrialShowsTheTracksBestTimesInsteadOfTheDifficulty) {
    RealMenu m;
    for (KeyCode k : {Key::Return, Key::RightArrow, Key::Return, Key::Return}) m.press(k); // Solo, Time Trial, track page
    ASSERT_EQ(m.page(), "Page_TrackSelection");
    EXPECT_EQ(m.prefs->getString(PrefKeys::Which_GameMode), "TimeTrial");
    // find() passes over inactive objects, so a null result here means that the button is hidden.
    EXPECT_EQ(m.world.engine.find("Btn_Difficulty"), nullptr);
    Object* names = m.world.engine.find("Txt_OnLeaderboard_Name");
    ASSERT_NE(names, nullptr) << "the board is shown";
    const std::string shown = names->getComponent<Text>()->plainText();
    // rfind with position 0 can match only at the very start, which makes it a "starts with" test:
    // it gives 0 on a match and npos otherwise. Only the first line of the board is fixed, and
    // further entries are free to change.
    EXPECT_EQ(shown.rfind("ACE\n", 0), 0u) << "the seeded board, best first: " << shown;
    EXPECT_EQ(m.world.engine.find("Txt_OnLeaderboard_Score")->getComponent<Text>()->plainText().rfind("01:02:000", 0), 0u);
}

// The track page offers every track of the build list, in build order; on a fresh store
// the first is open and at least one waits to be won.
TEST(MainMenuScene, TheTrackTableOffersEveryTrackAndKeepsOneLockedAtFirst) {
    RealMenu m;
    const MainMenu* table = m.world.engine.find("ScrollMenu_Manager")->getComponent<MainMenu>();
    ASSERT_NE(table, nullptr);
    std::vector<std::string> tracks;
    // The expected list comes from trackScenes(), so the comparison covers number, names and order
    // without a second list to maintain here.
    for (const TrackScene& t : trackScenes()) tracks.push_back(t.name);
    EXPECT_EQ(table->SceneName, tracks);
    ASSERT_FALSE(tracks.empty());
    EXPECT_TRUE(table->isUnlocked(0));
    int locked = 0;
    // Adds 1 for each locked track. With three tracks of which only the first is open, the sum
    // would be 2; the test asks for at least 1, so the number of locked tracks may change.
    for (int i = 0; i < table->trackCount(); ++i) locked += table->isUnlocked(i) ? 0 : 1;
    EXPECT_GE(locked, 1);
}

} // namespace
} // namespace velox::test
