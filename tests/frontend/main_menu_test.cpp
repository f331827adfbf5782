// The track table on the main menu's start: first-run seeding, the stored track, the
// designer's default locks and what the page shows.
#include "frontend/front_end_world.h"

#include "common/pref_keys.h"
#include "frontend/main_menu.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velox::test {
namespace {

/// A menu with `n` tracks "Track_A", "Track_B"…, pictures "thumb_i" and "back_i", and the
/// optional widgets; the table runs its creation step when `start()` is called.
struct TrackTable : FrontEndWorld {
    // The holder is made inactive before the component is added. This delays the creation step, so
    // a test can still change the lists, the locks and the stored keys before start().
    explicit TrackTable(int n) {
        holder = &world.create("ScrollMenu_Manager");
        holder->setActive(false);
        table = &holder->addComponent<MainMenu>();
        // The lists run in parallel, one entry per track at the same index. For i = 2 they hold
        // "Track C", "Track_C", "thumb_2", "back_2" at 302 x 200 and the scale (3, 2), the values
        // the tests below expect for the third track.
        for (int i = 0; i < n; ++i) {
            table->TableName.push_back("Track " + std::string(1, static_cast<char>('A' + i)));
            table->SceneName.push_back("Track_" + std::string(1, static_cast<char>('A' + i)));
            table->UnlockOrLock.push_back(true);
            table->TableSpriteList.push_back(picture("thumb_" + std::to_string(i)));
            table->TableBackgroundSpriteList.push_back(picture("back_" + std::to_string(i), {300.f + i, 200.f}));
            table->TableVector2SpriteList.push_back({1.f + i, 2.f});
        }
        table->ButtonLock = &widget("Lock");
        table->TextTableName = &textWidget("Name");
        table->S_CurrentBackground = &imageWidget("Background").object();
        table->S_CurrentScene = &imageWidget("Current").object();
    }
    void start() { holder->setActive(true); }
    // Image name shown by a widget, or "" if it has no picture. The named object must be active
    // and carry an Image, as neither lookup is checked.
    std::string shown(const char* name) {
        const Image* i = scene().find(name)->getComponent<Image>();
        return i->picture ? i->picture->image : "";
    }

    Object* holder = nullptr;
    MainMenu* table = nullptr;
};

// A record holds four fields per entry, each closed by a comma: name, score, an empty field and
// the score again. "A" with 90 gives "A,90,,90,", and "B" with 120 appends "B,120,,120,".
TEST(MainMenu, FirstRunWritesEachDefaultLeaderboardAndStartsOnTrackZero) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> scores;
        const char* record;
    };
    const Case cases[] = {
        {{"A", "B"}, {90, 120}, "A,90,,90,B,120,,120,"},
        {{"Solo"}, {61234}, "Solo,61234,,61234,"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        TrackTable t(2);
        // One default board for two tracks: Track_A gets a record, and Track_B lies past the end
        // of the list.
        t.table->LeadName.resize(1);
        t.table->LeadName[0].Names = c.names;
        t.table->LeadName[0].Score = c.scores;
        t.start();
        // The fallback "absent" separates a missing key from the empty record that the case
        // without names must still write.
        EXPECT_EQ(t.prefs->getString("Track_A_Lead", "absent"), c.record);
        EXPECT_FALSE(t.prefs->hasKey("Track_B_Lead")) << "a track without a default board gets none";
        EXPECT_TRUE(t.prefs->hasKey(PrefKeys::LastTableLoaded));
        EXPECT_EQ(t.prefs->getInt(PrefKeys::LastTableLoaded, -1), 0);
        EXPECT_EQ(t.table->CurrentScene, 0);
        EXPECT_TRUE(t.world.logged("Start for the first Time"));
    }
}

TEST(MainMenu, LaterRunsKeepTheBoardsAndShowTheStoredTrack) {
    TrackTable t(3);
    t.table->LeadName.resize(3);
    // This default differs from the stored record, so a start that seeded again would overwrite
    // "ME" and be caught.
    t.table->LeadName[2].Names = {"A"};
    t.table->LeadName[2].Score = {90};
    // A stored LastTableLoaded makes this a later run; the first-run test leaves the key out.
    t.prefs->setInt(PrefKeys::LastTableLoaded, 2);
    t.prefs->setString("Track_C_Lead", "ME,50000,,50000,");
    t.start();
    EXPECT_EQ(t.prefs->getString("Track_C_Lead"), "ME,50000,,50000,");
    EXPECT_FALSE(t.world.logged("Start for the first Time"));
    EXPECT_EQ(t.table->CurrentScene, 2);
    EXPECT_EQ(t.table->TextTableName->text, "Track C");
    EXPECT_EQ(t.shown("Current"), "thumb_2");
    EXPECT_EQ(t.shown("Background"), "back_2");
    const Object* background = t.scene().find("Background");
    EXPECT_EQ(background->getComponent<RectTransform>()->sizeDelta, glm::vec2(302.f, 200.f)) << "the picture's own size";
    EXPECT_EQ(background->transform().localScale(), glm::vec3(3.f, 2.f, 1.f));
}

TEST(MainMenu, AStoredTrackOutsideTheTableShowsTrackZeroAndStoresIt) {
    // Three tracks have the valid indexes 0 to 2. 3 is the first one past the end, 7 lies well
    // beyond it and -1 lies below the range.
    for (int stored : {3, 7, -1}) {
        TrackTable t(3);
        t.prefs->setInt(PrefKeys::LastTableLoaded, stored);
        t.start();
        EXPECT_EQ(t.table->CurrentScene, 0) << stored;
        // -9 is neither a tried value nor the expected 0, so a deleted key would show up as such.
        EXPECT_EQ(t.prefs->getInt(PrefKeys::LastTableLoaded, -9), 0) << stored;
        EXPECT_EQ(t.shown("Current"), "thumb_0") << stored;
    }
}

// A track open by default ends as "Unlocked" even if "Locked" was stored. For other tracks the
// stored word stays as it is and decides the overlay. The match is exact: "unlocked" in lower case
// still counts as locked.
TEST(MainMenu, DefaultOpenTracksAreReopenedOnEveryStartAndOthersKeepTheirLock) {
    struct Case {
        bool openByDefault;
        const char* storedBefore; // nullptr: absent
        const char* after;        // nullptr: absent
        bool overlayShown;
    };
    const Case cases[] = {
        {true, nullptr, "Unlocked", false},  {true, "Locked", "Unlocked", false}, {false, nullptr, nullptr, true},
        {false, "unlocked", "unlocked", true}, {false, "Unlocked", "Unlocked", false},
    };
    for (const Case& c : cases) {
        TrackTable t(1);
        t.table->UnlockOrLock[0] = c.openByDefault;
        // Marks a later run and selects the only track, so the overlay checked below belongs to
        // Track_A.
        t.prefs->setInt(PrefKeys::LastTableLoaded, 0);
        if (c.storedBefore) t.prefs->setString("Track_A_Lock", c.storedBefore);
        t.start();
        if (c.after) EXPECT_EQ(t.prefs->getString("Track_A_Lock"), c.after);
        else EXPECT_FALSE(t.prefs->hasKey("Track_A_Lock")) << "nothing ever writes a lock";
        EXPECT_EQ(t.scene().find("Lock") != nullptr, c.overlayShown)
            << "default " << c.openByDefault << ", stored " << (c.storedBefore ? c.storedBefore : "(none)");
    }
}

// Each case breaks one rule about list lengths: two boards for one track, one picture for two
// tracks, no scales, no display names. Fewer boards than tracks is no such error, as the first-run
// test shows.
TEST(MainMenu, TablesThatDoNotCoverEveryTrackAreLoadingErrorsNamingTheFile) {
    struct Case {
        const char* lists;
        const char* complaint;
    };
    const Case cases[] = {
        {R"("SceneName": ["T1"], "TableName": ["One"], "LeadName": [{}, {}])", "LeadName"},
        {R"("SceneName": ["T1", "T2"], "TableName": ["One", "Two"], "TableSpriteList": ["p.json"])", "TableSpriteList"},
        {R"("SceneName": ["T1"], "TableName": ["One"], "TableSpriteList": ["p.json"], "TableBackgroundSpriteList": ["p.json"])",
         "TableVector2SpriteList"},
        {R"("SceneName": ["T1"], "TableSpriteList": ["p.json"], "TableBackgroundSpriteList": ["p.json"], "TableVector2SpriteList": [[1, 1]])",
         "TableName"},
    };
    for (const Case& c : cases) {
        FrontEndWorld w;
        ScratchDir dir("velox-menu-table");
        w.world.engine.scenes().content().setRoot(dir.path().string());
        // A valid picture, so that "p.json" resolves and the error can only come from the lengths
        // of the lists.
        std::ofstream(dir / "p.json") << R"({"type": "Picture", "image": "p.png", "size": [4, 4]})";
        std::ofstream(dir / "menu.json") << R"({"objects": [{"name": "ScrollMenu_Manager", "components": [{"type": "MainMenu", )"
                                         << c.lists << "}]}]}";
        const std::string error = w.world.engine.scenes().loadFileNow("menu.json");
        EXPECT_NE(error.find("menu.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
        // The object comes first in the file, yet must not be found: a refused load leaves no
        // half-built scene.
        EXPECT_EQ(w.world.engine.find("ScrollMenu_Manager"), nullptr) << "nothing of a refused file stays loaded";
    }
}

} // namespace
} // namespace velox::test
