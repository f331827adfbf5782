/*
 * Chooses how the main menu opens, from a flag and a game mode kept in the store. On creation it
 * reads the flag, opens the matching page, moves the focus, clears the flag and then sets the
 * widgets for the mode. ShowModeWidgets keeps no state of its own, so it can be called again
 * whenever the stored mode may have changed.
 */
#include "frontend/main_menu_init.h"

#include "common/app_services.h"
#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "common/ui_helpers.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/event_system.h"
#include "frontend/menu_manager.h"
#include "race/leaderboard_system.h"

namespace {

/// The page the menu opens on after a race, and normally.
constexpr int kPageAfterRace = 2;
constexpr int kPageNormal = 0;

} // namespace

void MainMenuInit::describe(velox::Describe& d) {
    d.field("menuManager", &MainMenuInit::menuManager);
    d.field("eventSystem", &MainMenuInit::eventSystem);
    d.field("Case01_FirstSelectedGameObject", &MainMenuInit::Case01_FirstSelectedGameObject);
    d.field("Case02_FirstSelectedGameObject", &MainMenuInit::Case02_FirstSelectedGameObject);
    d.field("leaderboard", &MainMenuInit::leaderboard);
    d.field("leaderboardShadow", &MainMenuInit::leaderboardShadow);
    d.field("difficulty_01", &MainMenuInit::difficulty_01);
    d.field("difficulty_02", &MainMenuInit::difficulty_02);
    d.field("difficulty_03", &MainMenuInit::difficulty_03);
    d.field("difficulty_04", &MainMenuInit::difficulty_04);
    d.field("Game1", &MainMenuInit::Game1);
    d.field("Game2", &MainMenuInit::Game2);
    d.operation("ShowModeWidgets", &MainMenuInit::ShowModeWidgets);
    d.operation("Game_1", &MainMenuInit::Game_1);
    d.operation("Game_2", &MainMenuInit::Game_2);
}

void MainMenuInit::onCreate() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    // Read once into a local, because the page and the focus must follow the same answer and the
    // flag is cleared further down.
    const bool afterRace = prefs.getInt(PrefKeys::WeAreOnTrack) == 1;
    // This can run before the page switcher's own creation step; Menu_Manager then changes the
    // page directly instead of starting a routine.
    if (menuManager) menuManager->GoToOtherPageWithHisNumber(afterRace ? kPageAfterRace : kPageNormal);
    if (eventSystem) SelectControl(*eventSystem, afterRace ? Case01_FirstSelectedGameObject : Case02_FirstSelectedGameObject);
    // A missing reference only skips its own step: the flag is still cleared and the widgets are
    // still set.
    if (!menuManager || !eventSystem) engine()->log().warning("Velox Creator : MainMenuInit needs its menuManager and eventSystem");
    // Only the value 1 means a race was left. Resetting it here makes the next opening a normal
    // one unless the flag is set again.
    prefs.setInt(PrefKeys::WeAreOnTrack, 0);
    ShowModeWidgets();
}

void MainMenuInit::ShowModeWidgets() {
    // Any stored value other than ModeTimeTrial counts as the other mode and brings up the
    // difficulty widgets.
    const bool timeTrial = GamePrefs(*engine()).getString(PrefKeys::Which_GameMode) == PrefKeys::ModeTimeTrial;
    SetActiveIfAny(leaderboard, timeTrial);
    SetActiveIfAny(leaderboardShadow, timeTrial);
    for (velox::Object* d : {difficulty_01, difficulty_02, difficulty_03, difficulty_04}) SetActiveIfAny(d, !timeTrial);
    // A board that comes into view shows the current track's times.
    if (velox::Object* board = timeTrial ? find("LeaderboardSystem") : nullptr)
        if (auto* leaderboardSystem = board->getComponent<LeaderboardSystem>()) leaderboardSystem->UpdateLeaderboard();
}

void MainMenuInit::Game_1() { OpenLink(*engine(), Game1); }

void MainMenuInit::Game_2() { OpenLink(*engine(), Game2); }
