// The track locks as the main menu reads them from the store. The input is a stored
// preference file; the game's own main menu is loaded on it, its track table set to
// three tracks of which only the first is open by default, and the track browser steps
// through them all.
// Whatever the file holds, a track is open exactly when the designer opened it or its
// lock reads "Unlocked" (that word, as a string, nothing else); the menu's lock overlay
// and the Play button's flag agree with it for the track shown; the browser's place
// stays on a track; a reward opens the track shown and nothing ever locks one again.
#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/services/application.h"
#include "frontend/main_menu.h"
#include "frontend/ui_buttons.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <variant>

namespace {

constexpr int kTracks = 3;

/// The game's main menu scene with a track table of three tracks (any the scene lacks
/// take the first track's pictures), the second and third locked by default.
const std::string& menuWithThreeTracks() {
    static const std::string path = [] {
        std::ifstream in(std::string(VELOX_FUZZ_CONTENT_DIR) + "/scenes/main_menu.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        for (auto& object : scene["objects"]) {
            if (!object.contains("components")) continue;
            for (auto& component : object["components"]) {
                if (component.value("type", "") != "MainMenu") continue;
                for (const char* list : {"TableName", "TableSpriteList", "TableBackgroundSpriteList", "TableVector2SpriteList"})
                    while (component[list].size() < kTracks) component[list].push_back(component[list][0]);
                component["SceneName"] = {"Track_01", "Track_02", "Track_03"};
                component["UnlockOrLock"] = {true, false, false};
            }
        }
        const std::string out = "/tmp/velox-fuzz-locks-" + std::to_string(::getpid()) + ".json";
        std::ofstream(out) << scene.dump();
        return out;
    }();
    return path;
}

bool storedOpen(const velox::PreferenceStore::Values& stored, const std::string& scene) {
    const auto it = stored.find(PrefKeys::Lock(scene));
    const auto* text = it == stored.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text && *text == PrefKeys::Unlocked;
}

void check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = velox::PreferenceStore::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed.fileProblem.empty()) return 0;

    velox::Engine engine;
    engine.log().setQuiet(true);
    registerGameTypes(engine.types());
    auto& prefs = engine.setService(std::make_unique<velox::PreferenceStore>(engine.log(), ""));
    for (const auto& [key, value] : parsed.values)
        std::visit([&, &key = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) prefs.setInt(key, v);
            else if constexpr (std::is_same_v<T, float>) prefs.setFloat(key, v);
            else prefs.setString(key, v);
        }, value);
    engine.setService(std::make_unique<velox::Input>(engine));
    engine.setService(std::make_unique<velox::Application>(engine, nullptr));
    engine.scenes().content().setRoot(VELOX_FUZZ_CONTENT_DIR);
    if (const std::string error = engine.scenes().loadFileNow(menuWithThreeTracks(), "MainMenu"); !error.empty()) {
        std::fprintf(stderr, "the main menu does not load: %s\n", error.c_str());
        std::abort();
    }
    for (int frame = 0; frame < 2; ++frame) engine.runFrame(0.02);

    velox::Object* table = engine.find("ScrollMenu_Manager");
    velox::Object* browser = engine.find("TrackSelection");
    auto* menu = table ? table->getComponent<MainMenu>() : nullptr;
    auto* buttons = browser ? browser->getComponent<UIButtons>() : nullptr;
    check(menu && buttons && menu->trackCount() == kTracks);

    const auto open = [&](int track) {
        return menu->UnlockOrLock[static_cast<std::size_t>(track)] || storedOpen(parsed.values, menu->SceneName[static_cast<std::size_t>(track)]);
    };
    bool rewarded[kTracks] = {};
    const auto agree = [&] {
        const int shown = menu->CurrentScene;
        check(shown >= 0 && shown < kTracks);
        for (int t = 0; t < kTracks; ++t) {
            check(menu->isUnlocked(t) == (open(t) || rewarded[t]));
            if (menu->UnlockOrLock[static_cast<std::size_t>(t)])
                check(prefs.getString(PrefKeys::Lock(menu->SceneName[static_cast<std::size_t>(t)])) == PrefKeys::Unlocked);
        }
        check(buttons->b_lock == !menu->isUnlocked(shown));
        if (menu->ButtonLock) check(menu->ButtonLock->activeSelf() == !menu->isUnlocked(shown));
    };
    agree();
    // Round the browser once each way, then the reward on the track shown.
    for (int step = 0; step < kTracks; ++step) {
        buttons->NextScene();
        agree();
    }
    for (int step = 0; step < kTracks; ++step) {
        buttons->LastScene();
        agree();
    }
    const int shown = menu->CurrentScene;
    buttons->F_Reward();
    rewarded[shown] = true;
    agree();
    check(prefs.getInt(PrefKeys::LastTableLoaded, -1) == shown);
    return 0;
}
