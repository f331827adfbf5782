/*
 * Looks up the engine's preference store and, when there is none, registers a new one that the
 * engine then owns.
 */
#include "common/game_prefs.h"

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"

#include <memory>

velox::PreferenceStore& GamePrefs(velox::Engine& engine) {
    if (auto* store = engine.service<velox::PreferenceStore>()) return *store;
    engine.log().warning("no preference store: keeping preferences in memory only");
    return engine.setService(std::make_unique<velox::PreferenceStore>(engine.log(), ""));
}
