#include "frontend/init_page.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"

namespace {
/// Build index of the main menu scene.
constexpr int kMainMenuScene = 2;
} // namespace

void InitPage::describe(velox::Describe& d) {
    d.field("WaitDuration", &InitPage::WaitDuration);
    d.field("ForcePlayerPrefsInitialization", &InitPage::ForcePlayerPrefsInitialization);
}

void InitPage::onCreate() {
    if (ForcePlayerPrefsInitialization) GamePrefs(*engine()).deleteAll();
}

void InitPage::onStart() {
    // Routines run from the first frame on, which follows the scene's creation at once.
    startRoutine("F_WaitBeforeLaunchingGame", F_WaitBeforeLaunchingGame());
}

velox::Routine InitPage::F_WaitBeforeLaunchingGame() {
    co_await velox::waitSeconds(WaitDuration);
    GamePrefs(*engine()).setInt(PrefKeys::WeAreOnTrack, 0);
    engine()->scenes().loadScene(kMainMenuScene);
}
