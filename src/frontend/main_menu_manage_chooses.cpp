/*
 * Writes the player count and the game mode to the store when a menu choice is made. Each method
 * first keeps the given word in its field, then stores it only if it is a known one.
 */
#include "frontend/main_menu_manage_chooses.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"

void MainMenuManageChooses::describe(velox::Describe& d) {
    d.field("b_ModeSoloMulti", &MainMenuManageChooses::b_ModeSoloMulti);
    d.field("b_GameMode", &MainMenuManageChooses::b_GameMode);
    d.operation("Choose_Solo_Or_Multi", &MainMenuManageChooses::Choose_Solo_Or_Multi);
    d.operation("Choose_GameMode", &MainMenuManageChooses::Choose_GameMode);
}

void MainMenuManageChooses::Choose_Solo_Or_Multi(std::string newMode) {
    // The field takes any word, so after an unknown one it can differ from the store, which keeps
    // its earlier player count.
    b_ModeSoloMulti = newMode;
    if (newMode == "Solo") GamePrefs(*engine()).setInt(PrefKeys::HowManyPlayers, 1);
    else if (newMode == "Multi") GamePrefs(*engine()).setInt(PrefKeys::HowManyPlayers, 2);
}

void MainMenuManageChooses::Choose_GameMode(std::string newMode) {
    b_GameMode = newMode;
    if (newMode == PrefKeys::ModeArcade || newMode == PrefKeys::ModeTimeTrial)
        GamePrefs(*engine()).setString(PrefKeys::Which_GameMode, newMode);
}
