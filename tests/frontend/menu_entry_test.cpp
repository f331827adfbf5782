// Entering the main menu (normally or after a race) and the first two choices.
#include "frontend/front_end_world.h"

#include "common/pref_keys.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "frontend/main_menu_init.h"
#include "frontend/main_menu_manage_chooses.h"
#include "frontend/menu_manager.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

/// Three pages, an event system, the mode widgets and MainMenuInit, created last (its
/// creation step runs when `start()` activates it).
struct MenuEntry : FrontEndWorld {
    // Only page 0 starts active. MainMenuInit sits on an inactive holder, so its creation step
    // waits until start(), when its references are wired and the test has stored its preferences.
    MenuEntry() {
        Object& canvas = widget("Canvas_MainMenu");
        menu = &canvas.addComponent<Menu_Manager>();
        for (int i = 0; i < 3; ++i) {
            Object& page = widget("Page_" + std::to_string(i), &canvas);
            menu->List_GroupCanvas.push_back(&page.addComponent<CanvasGroup>());
            page.setActive(i == 0);
        }
        events = &world.create("EventSystem").addComponent<EventSystem>();
        holder = &world.create("MainMenuInit");
        holder->setActive(false);
        init = &holder->addComponent<MainMenuInit>();
        init->menuManager = menu;
        init->eventSystem = events;
        // Each start button lies on the page it belongs to, Btn_Play on page 2 and Btn_Solo on
        // page 0, so the focused name also tells which entry was taken.
        init->Case01_FirstSelectedGameObject = &widget("Btn_Play", &menu->List_GroupCanvas[2]->object());
        init->Case02_FirstSelectedGameObject = &widget("Btn_Solo", &menu->List_GroupCanvas[0]->object());
        init->leaderboard = &world.create("Leaderboard");
        init->leaderboardShadow = &world.create("LeaderboardShadow");
        init->difficulty_01 = &world.create("Difficulty_1");
        init->difficulty_04 = &world.create("Difficulty_4");
    }
    // Activation runs the creation step; the frame after it lets the rest of the entry take place
    // before the checks.
    void start() {
        holder->setActive(true);
        world.stepFrames(1);
    }
    // Relies on find() passing over inactive objects: a widget that exists but is switched off
    // counts as not shown.
    bool shown(const char* name) { return scene().find(name) != nullptr; }

    Menu_Manager* menu = nullptr;
    EventSystem* events = nullptr;
    Object* holder = nullptr;
    MainMenuInit* init = nullptr;
};

TEST(MainMenuInit, OpensOnTheTrackPageAfterARaceAndOnTheHubOtherwise) {
    struct Case {
        int flag; // -1: absent
        int page;
        const char* selected;
    };
    // Only the exact value 1 means a return from a race. The 2 shows that any non-zero flag is not
    // enough, and -1 leaves the key out of the store.
    for (const Case c : {Case{1, 2, "Btn_Play"}, Case{0, 0, "Btn_Solo"}, Case{-1, 0, "Btn_Solo"}, Case{2, 0, "Btn_Solo"}}) {
        MenuEntry m;
        if (c.flag >= 0) m.prefs->setInt(PrefKeys::WeAreOnTrack, c.flag);
        m.start();
        EXPECT_EQ(m.menu->CurrentPage, c.page) << "flag " << c.flag;
        EXPECT_TRUE(m.menu->List_GroupCanvas[c.page]->object().activeSelf());
        ASSERT_NE(m.events->selected(), nullptr);
        EXPECT_EQ(m.events->selected()->name(), c.selected);
        // With -1 as fallback this also demands that a 0 is written when the key was absent
        // before.
        EXPECT_EQ(m.prefs->getInt(PrefKeys::WeAreOnTrack, -1), 0) << "the flag is cleared once read";
    }
}

TEST(MainMenuInit, TimeTrialShowsTheLeaderboardAndAnyOtherModeTheDifficulty) {
    // The element type is spelled out because a bare list mixing string literals and nullptr has
    // no single deducible type. nullptr stands for a key that was never stored, as opposed to an
    // empty mode.
    for (const char* mode : std::initializer_list<const char*>{"TimeTrial", "Arcade", "", nullptr}) {
        MenuEntry m;
        if (mode) m.prefs->setString(PrefKeys::Which_GameMode, mode);
        m.start();
        // The null test has to come first, as a std::string must not be built from a null pointer.
        const bool trial = mode && std::string(mode) == "TimeTrial";
        EXPECT_EQ(m.shown("Leaderboard"), trial) << (mode ? mode : "(absent)");
        EXPECT_EQ(m.shown("LeaderboardShadow"), trial);
        EXPECT_EQ(m.shown("Difficulty_1"), !trial);
        EXPECT_EQ(m.shown("Difficulty_4"), !trial);
    }
}

TEST(MainMenuInit, TheModeWidgetsFollowAModeChosenAfterTheMenuOpened) {
    MenuEntry m;
    m.start();
    ASSERT_TRUE(m.shown("Difficulty_1"));
    // Changing the preference alone does not switch the widgets in this test; ShowModeWidgets() is
    // called to apply the new mode.
    m.prefs->setString(PrefKeys::Which_GameMode, "TimeTrial");
    m.init->ShowModeWidgets();
    EXPECT_TRUE(m.shown("Leaderboard"));
    EXPECT_FALSE(m.shown("Difficulty_1"));
}

TEST(MainMenuInit, TheTwoLinksOpenInTheBrowser) {
    MenuEntry m;
    m.init->Game1 = "https://example.com/one";
    m.init->Game2 = "https://example.com/two";
    m.start();
    m.init->Game_1();
    m.init->Game_2();
    ASSERT_EQ(m.launched.size(), 2u);
    // back() takes the last argument, the link, so the check does not depend on the program in
    // front of it.
    EXPECT_EQ(m.launched[0].back(), "https://example.com/one");
    EXPECT_EQ(m.launched[1].back(), "https://example.com/two");
}

// A known word is both stored and remembered, an unknown one only remembered. "Multi" stores 2
// players; "Duo" leaves the number alone but still ends up in b_ModeSoloMulti. Case counts:
// "timetrial" is not "TimeTrial".
TEST(MainMenuManageChooses, StoresOnlyTheWordsItKnowsButRemembersEveryOne) {
    struct Case {
        bool players; // which operation
        const char* word;
        int storedPlayers;    // -1: key left alone
        const char* storedMode; // nullptr: key left alone
    };
    const Case cases[] = {
        {true, "Solo", 1, nullptr},     {true, "Multi", 2, nullptr},        {true, "Duo", -1, nullptr},
        {false, "Arcade", -1, "Arcade"}, {false, "TimeTrial", -1, "TimeTrial"}, {false, "timetrial", -1, nullptr},
    };
    for (const Case& c : cases) {
        FrontEndWorld w;
        auto& chooses = w.world.create("Chooses").addComponent<MainMenuManageChooses>();
        // 7 and "before" are values no case stores, so a key that should be left alone can be told
        // from one that was rewritten. For "Duo" the expected number is therefore 7, and for
        // "Solo" it is 1.
        w.prefs->setInt(PrefKeys::HowManyPlayers, 7);
        w.prefs->setString(PrefKeys::Which_GameMode, "before");
        if (c.players) chooses.Choose_Solo_Or_Multi(c.word);
        else chooses.Choose_GameMode(c.word);
        EXPECT_EQ(c.players ? chooses.b_ModeSoloMulti : chooses.b_GameMode, c.word);
        EXPECT_EQ(w.prefs->getInt(PrefKeys::HowManyPlayers), c.storedPlayers < 0 ? 7 : c.storedPlayers) << c.word;
        // Checked for both operations, so choosing the players must not disturb the mode, nor the
        // mode the players.
        EXPECT_EQ(w.prefs->getString(PrefKeys::Which_GameMode), c.storedMode ? c.storedMode : "before") << c.word;
    }
}

} // namespace
} // namespace velox::test
