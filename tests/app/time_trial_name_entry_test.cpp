// The name entry a headless Time Trial uses, on the first track's own page 9.

#include "race/finished_time_trial.h"

#include "app/time_trial_name_entry.h"
#include "engine/ui/text.h"
#include "race/leaderboard_system.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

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
        // A new finished trial for each case, so an entry stored under one name can't show up in
        // the next case's lead text.
        FinishedTimeTrial t(c.lastPlayer);
        ASSERT_NE(t.board, nullptr);
        EXPECT_EQ(EnterTimeTrialName(*t.board, c.name), "") << c.name;
        // The time is stored in milliseconds: 83250 is 1 × 60000 + 23 × 1000 + 250, the 01:23:250
        // expected on the page below.
        EXPECT_EQ(t.prefs->getString("Track_01_Lead"), std::string(c.name) + ",83250,,83250,") << c.name;
        // Each case enters a name other than its last player, so a key left untouched would fail
        // here.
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
    // One trial serves all the refusals, so the single key check after the loop covers every one
    // of them.
    FinishedTimeTrial t;
    for (const Case& c : cases) {
        // The reason is looked for inside the message, so the wording around it is free to change.
        EXPECT_NE(TimeTrialNameProblem(*t.board, c.name).find(c.reason), std::string::npos)
            << c.name << ": " << TimeTrialNameProblem(*t.board, c.name);
        EXPECT_NE(EnterTimeTrialName(*t.board, c.name), "") << c.name;
    }
    EXPECT_FALSE(t.prefs->hasKey("Track_01_Lead")) << "nothing stored for a refused name";
    // Five characters with a space inside is still within the limit, and an empty result means no
    // problem.
    EXPECT_EQ(TimeTrialNameProblem(*t.board, "AB 9Z"), "");
}

TEST(TimeTrialNameEntry, WaitsForThePageAfterTheRace) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    PreferenceStore& prefs = world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    prefs.setString(PrefKeys::Which_GameMode, "TimeTrial");
    prefs.setInt(PrefKeys::HowManyPlayers, 1);
    ASSERT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json", "Track_01"), "");
    world.stepFrames(1);
    // Before the race is over the page never comes.
    EXPECT_EQ(EnterNameAfterTimeTrial(world.engine, "ABC"), "the name-entry page never opened");
    // Set before the race is ended: this is the 61000 that the stored entry must carry.
    prefs.setInt(PrefKeys::CurrentScore, 61000);
    Game_Manager::instance->RaceIsFinished();
    EXPECT_EQ(EnterNameAfterTimeTrial(world.engine, "ABC"), "");
    EXPECT_EQ(prefs.getString("Track_01_Lead"), "ABC,61000,,61000,");
}

} // namespace
} // namespace velox::test
