// The name entry a headless Time Trial uses, on the first track's own page 9.

#include "support/test_world.h"

#include "app/register_game.h"
#include "app/time_trial_name_entry.h"
#include "common/pref_keys.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "frontend/menu_manager.h"
#include "race/game_manager.h"
#include "race/leaderboard_system.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

/// A Time Trial on the first track that has just ended at 83.25 s, its name-entry page
/// showing.
struct FinishedTimeTrial {
    explicit FinishedTimeTrial(const char* lastPlayer = nullptr) {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
        prefs->setString(PrefKeys::Which_GameMode, "TimeTrial");
        prefs->setInt(PrefKeys::HowManyPlayers, 1);
        if (lastPlayer) prefs->setString(PrefKeys::LastTimeTrialPlayer, lastPlayer);
        EXPECT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json", "Track_01"), "");
        world.stepFrames(1);
        prefs->setInt(PrefKeys::CurrentScore, 83250);
        Game_Manager::instance->RaceIsFinished();
        world.runFor(2.1);
        EXPECT_EQ(Game_Manager::instance->canvas_MainMenu->CurrentPage, 9);
        board = FindLeaderboard(world.scene());
    }
    TestWorld world;
    PreferenceStore* prefs = nullptr;
    LeaderboardSystem* board = nullptr;
};

TEST(TimeTrialNameEntry, SpellsTheNameOnTheWheelAndValidates) {
    struct Case {
        const char* lastPlayer;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, "ABC"},
        {"ZED", "Z9 0"}, // the last player's name goes first; a space is the wheel's empty entry
        {"ABCDE", "VWXYZ"},
        {"Q", "A"},
    };
    for (const Case& c : cases) {
        FinishedTimeTrial t(c.lastPlayer);
        ASSERT_NE(t.board, nullptr);
        EXPECT_EQ(EnterTimeTrialName(*t.board, c.name), "") << c.name;
        EXPECT_EQ(t.prefs->getString("Track_01_Lead"), std::string(c.name) + ",83250,,83250,") << c.name;
        EXPECT_EQ(t.prefs->getString(PrefKeys::LastTimeTrialPlayer), c.name);
        EXPECT_EQ(t.board->txt_Leaderboard_Score->text, "01:23:250");
    }
}

TEST(TimeTrialNameEntry, RefusesNamesTheWheelCannotSpell) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"ABCDEF", "longer than 5 letters"},
        {"abc", "'a', which is not on the letter wheel"},
        {"A,B", "','"},
        {"", "at least one letter"},
    };
    FinishedTimeTrial t;
    for (const Case& c : cases) {
        EXPECT_NE(TimeTrialNameProblem(*t.board, c.name).find(c.reason), std::string::npos)
            << c.name << ": " << TimeTrialNameProblem(*t.board, c.name);
        EXPECT_NE(EnterTimeTrialName(*t.board, c.name), "") << c.name;
    }
    EXPECT_FALSE(t.prefs->hasKey("Track_01_Lead")) << "nothing stored for a refused name";
    EXPECT_EQ(TimeTrialNameProblem(*t.board, "AB 9Z"), "");
}

} // namespace
} // namespace velox::test
