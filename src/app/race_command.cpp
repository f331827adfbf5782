#include "app/race_command.h"

#include "app/app_options.h"
#include "app/frame_loop.h"
#include "common/game_prefs.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/path/track_path.h"
#include "engine/prefs/preference_store.h"
#include "race/game_manager.h"
#include "common/pref_keys.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

#include <cstdio>
#include <string>
#include <vector>

namespace velox {

namespace {

constexpr const char* kTrackFolder = "scenes/tracks/";
constexpr int kMinimumWaypoints = 3;

struct RaceChoices {
    std::string track;
    std::string mode = PrefKeys::ModeArcade;
    int players = 1;
    int difficulty = -1; // -1: keep the stored choice
};

std::string parseRaceOptions(const std::vector<std::string>& rest, RaceChoices& out) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        std::string name = rest[i];
        std::string value;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (name.rfind("--", 0) == 0) {
            if (i + 1 >= rest.size()) return name + " needs a value";
            value = rest[++i];
        }
        if (name == "--track") {
            out.track = value;
        } else if (name == "--mode") {
            if (value != PrefKeys::ModeArcade && value != PrefKeys::ModeTimeTrial)
                return "--mode is Arcade or TimeTrial, got '" + value + "'";
            out.mode = value;
        } else if (name == "--players") {
            if (value != "1" && value != "2") return "--players is 1 or 2, got '" + value + "'";
            out.players = value == "2" ? 2 : 1;
        } else if (name == "--difficulty") {
            const char* names[] = {"Easy", "Medium", "Expert"};
            out.difficulty = -1;
            for (int d = 0; d < 3; ++d)
                if (value == names[d]) out.difficulty = d;
            if (out.difficulty < 0) return "--difficulty is Easy, Medium or Expert, got '" + value + "'";
        } else {
            return "unknown race option '" + rest[i] + "'";
        }
    }
    return {};
}

/// The first scene of the build list that lives in the tracks folder.
std::string firstTrack(const SceneManager& scenes) {
    for (const BuildEntry& e : scenes.buildList())
        if (e.file.rfind(kTrackFolder, 0) == 0) return e.name;
    return {};
}

std::string fileOf(const SceneManager& scenes, const std::string& name) {
    for (const BuildEntry& e : scenes.buildList())
        if (e.name == name) return e.file;
    return name;
}

/// "" when the loaded scene can be raced, else what is wrong with it.
std::string checkTrack(Scene& scene) {
    Object* pathObject = scene.find("Track_Path");
    if (!pathObject) return "the track has no object \"Track_Path\"";
    auto* path = pathObject->getComponent<TrackPath>();
    if (!path) return "\"Track_Path\" has no TrackPath";
    if (path->waypointCount() < kMinimumWaypoints)
        return "\"Track_Path\" has " + std::to_string(path->waypointCount()) + " waypoints; a track needs at least " +
               std::to_string(kMinimumWaypoints);
    return {};
}

const char* driverOf(const CarController& car, int slot) {
    const auto* ai = car.object().getComponent<CarAI>();
    if (ai && ai->enabled()) return "CPU";
    return slot == 0 ? "P1" : slot == 1 ? "P2" : "CPU";
}

} // namespace

int runRaceCommand(Engine& engine, AppOptions& options, Platform& platform) {
    RaceChoices choices;
    if (std::string error = parseRaceOptions(options.rest, choices); !error.empty()) {
        std::fprintf(stderr, "velox race: %s\nTry 'velox --help'.\n", error.c_str());
        return 2;
    }
    SceneManager& scenes = engine.scenes();
    if (choices.track.empty()) choices.track = firstTrack(scenes);
    if (choices.track.empty() || scenes.buildIndexOf(choices.track) < 0) {
        std::fprintf(stderr, "velox race: no track named '%s' in the build list\n", choices.track.c_str());
        return 1;
    }

    // The track scene learns the race from the store, exactly as after the menus.
    PreferenceStore& prefs = GamePrefs(engine);
    prefs.setString(PrefKeys::Which_GameMode, choices.mode);
    prefs.setInt(PrefKeys::HowManyPlayers, choices.players);
    if (choices.difficulty >= 0) prefs.setInt(PrefKeys::DifficultyChoise, choices.difficulty);
    for (int slot = 0; slot < 4; ++slot)
        if (!prefs.hasKey(PrefKeys::PlayerCarLastSelection(slot))) prefs.setInt(PrefKeys::PlayerCarLastSelection(slot), PrefKeys::DefaultCarSelection(slot));

    if (std::string error = scenes.loadNow(choices.track); !error.empty()) {
        std::fprintf(stderr, "velox race: %s\n", error.c_str());
        return 1;
    }
    if (std::string problem = checkTrack(scenes.active()); !problem.empty()) {
        std::fprintf(stderr, "velox race: %s: %s\n", fileOf(scenes, choices.track).c_str(), problem.c_str());
        return 1;
    }

    // Headless, at least the scene's first frame, so that the grid is built; in a window
    // the race goes on until the player quits (or the screenshot is taken).
    if (options.frames == 0 || (options.frames < 0 && options.headless)) options.frames = 1;
    const int status = runFrameLoop(engine, options, platform);

    if (Game_Manager* gm = Game_Manager::instance) {
        for (std::size_t slot = 0; slot < gm->list_Cars.size(); ++slot) {
            const CarController* car = gm->list_Cars[slot];
            if (!car) continue;
            std::printf("slot %zu: %s %s\n", slot, car->object().name().c_str(), driverOf(*car, static_cast<int>(slot)));
        }
    }
    std::fflush(stdout);
    prefs.save();
    return status;
}

} // namespace velox
