// The track page: stepping through the tracks, locks, Play, difficulty and going back to
// the car page.
#include "frontend/front_end_world.h"

#include "common/pref_keys.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "frontend/main_menu.h"
#include "frontend/menu_manager.h"
#include "frontend/track_selection.h"
#include "frontend/ui_buttons.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace velox::test {
namespace {

/// Three tracks "T0" to "T2" (each a small scene of the build list), their previews, a
/// lock overlay, the page switcher with the loading page 10 and the "TrackSelection"
/// buttons. `open` says which tracks are open by default.
struct TrackPage : FrontEndWorld {
    // Sets up files, stored track, pages, table and buttons in the order the behaviours need them,
    // then runs one frame. The tests can press buttons straight away.
    explicit TrackPage(std::vector<bool> open = {true, true, true}, bool withOverlay = true, int startAt = 0) {
        // Scene files named in the build list are looked up under this directory, where the loop
        // below writes them.
        world.engine.scenes().content().setRoot(dir.path().string());
        std::vector<BuildEntry> builds;
        for (int i = 0; i < 3; ++i) {
            std::string name = "T"; // appended: g++ 12 warns falsely about "T" + to_string
            name += std::to_string(i);
            // Each scene holds a single named object, for example {"objects": [{"name": "Track
            // 0"}]}, so it loads within a few frames.
            std::ofstream(dir / (name + ".json")) << R"({"objects": [{"name": "Track )" << i << R"("}]})";
            builds.push_back({name, name + ".json"});
        }
        world.engine.scenes().setBuildList(builds);
        // Stored before the table wakes, because the table takes its starting track from this key:
        // with 2 stored, CurrentScene begins at 2.
        prefs->setInt(PrefKeys::LastTableLoaded, startAt);

        Object& canvas = widget("Canvas_MainMenu");
        menu = &canvas.addComponent<Menu_Manager>();
        // Pages 0 to 10 are needed so that the loading page exists at index 10. Page 2 alone
        // starts active.
        for (int i = 0; i <= 10; ++i) {
            Object& page = widget("Page_" + std::to_string(i), &canvas);
            menu->List_GroupCanvas.push_back(&page.addComponent<CanvasGroup>());
            page.setActive(i == 2);
        }
        loading = &textWidget("Txt_Loading");
        name = &textWidget("Txt_TrackName");
        difficulty = &textWidget("Txt_Difficulty", "?");

        // Both behaviours take their fields before their creation steps run.
        Object& holder = world.create("ScrollMenu_Manager");
        // Components added to an inactive object wait with their creation steps until it is
        // activated, which leaves time to fill in the lists below.
        holder.setActive(false);
        table = &holder.addComponent<MainMenu>();
        for (int i = 0; i < 3; ++i) {
            table->TableName.push_back("Track " + std::to_string(i));
            table->SceneName.push_back(std::string("T").append(std::to_string(i)));
            // An element of vector<bool> is a proxy object, so it is turned into a plain bool
            // before the Flag is made from it.
            table->UnlockOrLock.push_back(Flag(static_cast<bool>(open[i])));
            table->TableSpriteList.push_back(picture("thumb_" + std::to_string(i)));
            // The backgrounds are 100, 200 and 300 wide, and the scales on the next line are 1, 2
            // and 3 high, so the tracks can be told apart by more than their names.
            table->TableBackgroundSpriteList.push_back(picture("back_" + std::to_string(i), {100.f * (i + 1), 50.f}));
            table->TableVector2SpriteList.push_back({1.f, 1.f + i});
        }
        for (const char* preview : {"Last", "Current", "Next"}) imageWidget(preview);
        table->S_LastScene = scene().find("Last");
        table->S_CurrentScene = scene().find("Current");
        table->S_NextScene = scene().find("Next");
        table->S_CurrentBackground = &imageWidget("Background").object();
        table->TextTableName = name;
        // Without an overlay ButtonLock stays unset, and the lock flags then do not hold Play
        // back.
        if (withOverlay) table->ButtonLock = &widget("Lock");

        Object& ts = world.create("TrackSelection");
        ts.setActive(false);
        buttons = &ts.addComponent<UIButtons>();
        buttons->LoadingText = loading;
        buttons->TextTableName = name;
        buttons->S_CurrentBackground = table->S_CurrentBackground;
        buttons->TextDifficulty = difficulty;
        buttons->menuManager = menu;
        // The table is woken before the buttons, so the current track and its lock are settled
        // when UIButtons starts.
        holder.setActive(true);
        ts.setActive(true);
        world.stepFrames(1);
    }
    // Gives the image name in a preview found by object name, or an empty string when it has no
    // picture, so a missing picture fails a comparison and does not crash the test.
    std::string shown(const char* preview) {
        const Image* i = table->object().scene()->find(preview)->getComponent<Image>();
        return i->picture ? i->picture->image : "";
    }
    // Also false when the page was built without an overlay.
    bool overlayShown() { return table->ButtonLock && table->ButtonLock->activeSelf(); }
    std::string active() { return world.engine.activeScene().name(); }

    // Holds the scene files for as long as the page lives, since a track is read when it is loaded
    // and not when the build list is set.
    ScratchDir dir{"velox-tracks"};
    Menu_Manager* menu = nullptr;
    MainMenu* table = nullptr;
    UIButtons* buttons = nullptr;
    Text* loading = nullptr;
    Text* name = nullptr;
    Text* difficulty = nullptr;
};

TEST(UIButtons, StepsThroughTheTracksWithWrappingPreviews) {
    struct Case {
        int from;
        bool next;
        int to;
        const char *last, *current, *following;
    };
    // With three tracks the previews around track n are (n + 2) % 3 and (n + 1) % 3. Going back
    // from 0 arrives at 2, so the previews read 1, 2, 0.
    const Case cases[] = {
        {0, false, 2, "thumb_1", "thumb_2", "thumb_0"},
        {2, true, 0, "thumb_2", "thumb_0", "thumb_1"},
        {1, true, 2, "thumb_1", "thumb_2", "thumb_0"},
        {1, false, 0, "thumb_2", "thumb_0", "thumb_1"},
        {2, false, 1, "thumb_0", "thumb_1", "thumb_2"},
    };
    for (const Case& c : cases) {
        TrackPage t({true, true, true}, true, c.from);
        // Confirms that the stored start was taken up; otherwise the step below would begin from
        // the wrong track.
        ASSERT_EQ(t.table->CurrentScene, c.from);
        c.next ? t.buttons->NextScene() : t.buttons->LastScene();
        const std::string what = std::to_string(c.from) + (c.next ? " next" : " previous");
        EXPECT_EQ(t.table->CurrentScene, c.to) << what;
        EXPECT_EQ(t.shown("Last"), c.last) << what;
        EXPECT_EQ(t.shown("Current"), c.current) << what;
        EXPECT_EQ(t.shown("Next"), c.following) << what;
        EXPECT_EQ(t.shown("Background"), "back_" + std::to_string(c.to)) << what;
        // Only the height differs between the tracks' scales: track 2 gives (1, 3, 1).
        EXPECT_EQ(t.table->S_CurrentBackground->transform().localScale(), glm::vec3(1.f, 1.f + c.to, 1.f));
        EXPECT_EQ(t.name->text, "Track " + std::to_string(c.to));
        // Every step is stored under the key the table starts from, so the page opens on the same
        // track next time.
        EXPECT_EQ(t.prefs->getInt(PrefKeys::LastTableLoaded, -1), c.to) << what;
    }
}

TEST(UIButtons, PlayOnALockedTrackAsksForTheUnlockAndLoadsNothing) {
    TrackPage t({true, false, true});
    EXPECT_FALSE(t.buttons->b_lock);
    // Moves from the open track 0 to the locked track 1. The overlay and b_lock have to change
    // together, as one is what the player sees and the other is what the buttons go by.
    t.buttons->NextScene();
    EXPECT_TRUE(t.overlayShown());
    EXPECT_TRUE(t.buttons->b_lock);
    t.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    // The small tracks load within 5 frames in the other tests, so 20 frames would be enough for a
    // wrongly started load to show.
    t.world.stepFrames(20);
    EXPECT_TRUE(t.world.logged("Script your code to unlock this Scene"));
    EXPECT_NE(t.menu->CurrentPage, 10);
    EXPECT_EQ(t.active(), "Test");

    t.buttons->NextScene();
    EXPECT_FALSE(t.overlayShown()) << "an open track takes the overlay away";
    EXPECT_FALSE(t.buttons->b_lock);
}

TEST(UIButtons, TheRewardOpensTheTrackForGoodAndPlayThenLoadsIt) {
    TrackPage t({false, true, true});
    ASSERT_TRUE(t.overlayShown());
    t.buttons->F_Reward();
    // The unlock is stored under the scene's name, "T0", and not under the shown name, "Track 0".
    // Being in the preference store, it outlasts this page.
    EXPECT_EQ(t.prefs->getString(PrefKeys::Lock("T0")), PrefKeys::Unlocked);
    EXPECT_FALSE(t.overlayShown());
    // The table's own entry changes as well, so the track is open at once, without the page being
    // built again.
    EXPECT_TRUE(t.table->UnlockOrLock[0]);
    t.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    t.world.stepFrames(5);
    EXPECT_EQ(t.active(), "T0");
}

TEST(UIButtons, WithoutALockOverlayEveryTrackLoads) {
    // All three tracks are marked locked, yet track 1 loads: a lock counts only when there is an
    // overlay to show it.
    TrackPage t({false, false, false}, false);
    t.buttons->NextScene();
    t.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    t.world.stepFrames(5);
    EXPECT_EQ(t.active(), "T1");
}

TEST(UIButtons, TheDifficultyButtonCyclesEasyMediumExpert) {
    {
        // This world has a block of its own, so it is gone before the next one is built and its
        // stored 0 plays no part there.
        TrackPage t;
        EXPECT_EQ(t.difficulty->text, "Easy") << "nothing stored reads as 0";
        // With nothing stored the label already says Easy, and this press stores that 0 instead of
        // moving on to 1. The label changes from the second press onwards.
        t.buttons->chooseDifficulty();
        EXPECT_EQ(t.prefs->getInt(PrefKeys::DifficultyChoise, -1), 0) << "the first press on a fresh store writes 0";
        EXPECT_EQ(t.difficulty->text, "Easy");
    }
    TrackPage t;
    // With a 0 really stored, each press moves on by one: 0 to 1, 1 to 2, and 2 back to 0.
    t.prefs->setInt(PrefKeys::DifficultyChoise, 0);
    for (const char* expected : {"Medium", "Expert", "Easy"}) {
        t.buttons->chooseDifficulty();
        EXPECT_EQ(t.difficulty->text, expected);
    }
    EXPECT_EQ(t.prefs->getInt(PrefKeys::DifficultyChoise, -1), 0);
}

TEST(UIButtons, TheDifficultyLabelShowsTheStoredChoiceWhenThePageIsBuilt) {
    struct Case {
        int stored;
        const char* label;
    };
    // Just 0 to 2 have names. For 3 and -1 the label keeps the "?" it was made with.
    for (const Case c : {Case{0, "Easy"}, Case{1, "Medium"}, Case{2, "Expert"}, Case{3, "?"}, Case{-1, "?"}}) {
        FrontEndWorld w;
        w.prefs->setInt(PrefKeys::DifficultyChoise, c.stored);
        Text& label = w.textWidget("Txt_Difficulty", "?");
        Object& holder = w.world.create("TrackSelection");
        holder.setActive(false);
        holder.addComponent<UIButtons>().TextDifficulty = &label;
        // Activating the object is enough to fill the label in: no frame is stepped before the
        // check. The choice therefore has to be stored and the label assigned before this line.
        holder.setActive(true);
        EXPECT_EQ(label.text, c.label) << c.stored;
    }
}

TEST(UIButtons, PlayShowsTheLoadingPageAndTheLabelCountsUpToTheTrack) {
    TrackPage t;
    // A track big enough to take several frames to build.
    std::ofstream big(t.dir / "T1.json");
    big << R"({"objects": [)";
    // The comma goes before every object but the first, which keeps the list valid JSON.
    for (int i = 0; i < 400; ++i) big << (i ? "," : "") << R"({"name": "Cone )" << i << R"("})";
    big << "]}";
    // Closed here so that the whole text is in the file before the load reads it.
    big.close();
    // The label outlives the menu here, so its last text can be read once the track runs.
    t.world.engine.keepAcrossLoads(t.loading->object());
    Object& bar = t.widget("LoadingBar");
    // The bar is read after the frame in which the menu's scene gives way to the track, so it has
    // to survive the change as the label does.
    t.world.engine.keepAcrossLoads(bar);
    t.buttons->LoadingBar = &bar;
    std::vector<float> fills;
    EXPECT_EQ(t.app->backgroundLoadingPriority(), ThreadPriority::BelowNormal) << "the menu stays responsive";
    t.buttons->NextScene();
    t.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    // Checked before a frame is stepped: the page must change inside the button press itself.
    EXPECT_EQ(t.menu->CurrentPage, 10) << "the loading page comes at once";
    std::vector<std::string> labels;
    // Stops when the track becomes active, or after 40 frames if it does not; the ASSERT_EQ on the
    // active scene below tells the two apart.
    for (int i = 0; i < 40 && t.active() != "T1"; ++i) {
        t.world.stepFrames(1);
        // A text is added when it differs from the one before, so the list holds the label's
        // changes and not one entry per frame.
        if (labels.empty() || labels.back() != t.loading->text) labels.push_back(t.loading->text);
        // The bar is filled by moving its right anchor, so anchorMax.x runs from 0 when empty to 1
        // when full.
        fills.push_back(bar.getComponent<RectTransform>()->anchorMax.x);
    }
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end())) << "the bar only grows";
    EXPECT_FLOAT_EQ(fills.back(), 1.f);
    // Below half on the first frame shows that the load was still under way, without which the
    // growth check would prove little.
    EXPECT_LT(fills.front(), 0.5f);
    ASSERT_EQ(t.active(), "T1");
    ASSERT_GE(labels.size(), 3u) << "the label moves while the track builds";
    EXPECT_EQ(labels.back(), "Loading 100%") << "shown on the frame the track is let in";
    EXPECT_NE(labels[labels.size() - 2], "Loading 100%");
}

// Loading counts as done at 0.9, so the label shows progress / 0.9: 0.45 gives 50%. The share is
// rounded, 0.6 being 66.7 and shown as 67%, and it is held at 100, because 1.0 would otherwise
// read 111%.
TEST(UIButtons, TheLoadingLabelIsTheShareOfTheLoadedMark) {
    struct Case {
        float progress;
        const char* text;
    };
    for (const Case c : {Case{0.f, "Loading 0%"}, Case{0.45f, "Loading 50%"}, Case{0.3f, "Loading 33%"}, Case{0.9f, "Loading 100%"}, Case{0.6f, "Loading 67%"},
                         Case{1.f, "Loading 100%"}})
        EXPECT_EQ(UIButtons::loadingText(c.progress), c.text) << c.progress;
}

TEST(TrackSelection, GoingBackSetsTheCarPageUpForModeAndPlayers) {
    struct Case {
        const char* mode;
        int players;
        bool slotsShown, trialShown, arrowsShown;
        const char* caption;
    };
    // Two players bring the slots and arrows back with the caption P2. With one player the arrows
    // go and the caption is CPU, and the mode decides whether the slots show. The last row matches
    // neither, so it lists the state the objects were created in.
    const Case cases[] = {
        {"TimeTrial", 1, false, true, false, "CPU"},
        {"Arcade", 2, true, false, true, "P2"},
        {"Arcade", 1, true, true, false, "CPU"},
        {"", 0, true, false, true, "unchanged"}, // neither: everything stays as it was
    };
    for (const Case& c : cases) {
        FrontEndWorld w;
        auto& back = w.world.create("Back").addComponent<TrackSelection>();
        back.J2 = &w.world.create("J2");
        back.J3 = &w.world.create("J3");
        back.J4 = &w.world.create("J4");
        back.button_Trial = &w.world.create("Btn_TimeTrial");
        // The trial button starts hidden while the slots and arrows start shown, so a row that
        // expects the opposite proves that the call changed them.
        back.button_Trial->setActive(false);
        back.Buttons_Choose_Car = &w.world.create("Arrows_P2");
        back.TextPlayer2 = &w.textWidget("Caption", "unchanged");
        w.prefs->setString(PrefKeys::Which_GameMode, c.mode);
        w.prefs->setInt(PrefKeys::HowManyPlayers, c.players);
        // The results are read straight after the call, so everything must be set within it and
        // not on a later frame.
        back.BackFromTrackSelection();
        for (Object* j : {back.J2, back.J3, back.J4}) EXPECT_EQ(j->activeSelf(), c.slotsShown) << c.mode << " " << c.players;
        EXPECT_EQ(back.button_Trial->activeSelf(), c.trialShown) << c.mode << " " << c.players;
        EXPECT_EQ(back.Buttons_Choose_Car->activeSelf(), c.arrowsShown);
        EXPECT_EQ(back.TextPlayer2->text, c.caption);
    }
}

} // namespace
} // namespace velox::test
