/*
 * The constructor plays the race to its end, so a test begins with the page open and the
 * leaderboard found. It registers the game's types and the two services, stores the race choice,
 * then loads the track, since the race is built from what is stored by then.
 */
#pragma once

// A Time Trial on the first track that has just ended at 83.25 s, with its name-entry
// page (page 9) showing, scripted input and a fresh store.

#include "support/test_world.h"

#include "app/register_game.h"
#include "app/time_trial_name_entry.h"
#include "common/pref_keys.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "frontend/menu_manager.h"
#include "race/game_manager.h"

#include <gtest/gtest.h>

namespace velox::test {

struct FinishedTimeTrial {
    explicit FinishedTimeTrial(const char* lastPlayer = nullptr) {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
        prefs->setString(PrefKeys::Which_GameMode, "TimeTrial");
        prefs->setInt(PrefKeys::HowManyPlayers, 1);
        if (lastPlayer) prefs->setString(PrefKeys::LastTimeTrialPlayer, lastPlayer);
        EXPECT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json", "Track_01"), "");
        world.stepFrames(1);
        // The score is in milliseconds, so 83250 is 83.25 s; it must be stored before the race is
        // finished.
        prefs->setInt(PrefKeys::CurrentScore, 83250);
        Game_Manager::instance->RaceIsFinished();
        world.runFor(2.1);
        EXPECT_EQ(page(), 9);
        board = FindLeaderboard(world.scene());
    }
    int page() const { return Game_Manager::instance->canvas_MainMenu->CurrentPage; }

    // Owns the engine and thus both services; the pointers below are borrowed and end with it.
    TestWorld world;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
    LeaderboardSystem* board = nullptr;
};

} // namespace velox::test
