#include "app/velox_app.h"

#include "app/app_options.h"
#include "app/frame_loop.h"
#include "app/platform_services.h"
#include "app/handling_bench.h"
#include "app/model_tree_command.h"
#include "app/race_bench.h"
#include "app/race_command.h"
#include "app/race_options.h"
#include "app/register_game.h"
#include "app/stop_signals.h"
#include "app/thumbnails_command.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/services/house_adverts.h"
#include "engine/ui/ui_system.h"
#include "engine/prefs/preference_store.h"
#include "race/autopilot_seats.h"
#include "race/game_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace velox {

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

/// Opens the data directory, the log and the store; builds the engine with its content.
std::unique_ptr<Engine> makeEngine(const AppOptions& options, std::string& error) {
    auto engine = std::make_unique<Engine>();
    registerGameTypes(engine->types());
    const std::string dataDir = resolveDataDir(options);
    // The game plays on without a usable data directory: the store says once what is
    // wrong and writes again when it can.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) engine->log().warning("cannot create the data directory {}: {}", dataDir, ec.message());
    // The audio library's own complaints (no sound device, say) go to a file beside our
    // log instead of stderr, unless the player asked for them somewhere else.
    setenv("ALSOFT_LOGFILE", (dataDir + "/openal.log").c_str(), 0);
    if (!engine->log().openFile(dataDir + "/velox.log"))
        engine->log().warning("cannot write the log file {}/velox.log", dataDir);
    if (options.seed) engine->random().seed(*options.seed);
    engine->scenes().content().setRoot(resolveContentDir(options));
    auto& store = engine->setService(std::make_unique<PreferenceStore>(engine->log(), dataDir));
    store.open();
    if (std::string e = engine->scenes().loadBuildList("build_list.json"); !e.empty()) {
        error = e;
        return nullptr;
    }
    return engine;
}

} // namespace

int runVelox(const std::vector<std::string>& args) {
    AppOptions options;
    if (std::string error = parseAppOptions(args, options); !error.empty()) {
        std::fprintf(stderr, "velox: %s\nTry 'velox --help'.\n", error.c_str());
        // A race refuses its bad arguments with status 1, like its bad names.
        return std::find(args.begin(), args.end(), "race") != args.end() ? 1 : 2;
    }
    if (options.help) {
        std::fputs(appUsage().c_str(), stdout);
        std::fputs(raceOptionsUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velox %s\n", VELOX_VERSION);
        return 0;
    }
    if (options.command == "bench") {
        if (!options.rest.empty() && options.rest[0] == "race") return runRaceBench(options);
        return runBenchCommand(options);
    }
    if (options.command == "inspect") {
        if (options.rest.size() != 1) {
            std::fprintf(stderr, "velox: usage: velox inspect FILE.glb\n");
            return 2;
        }
        return runInspectCommand(options.rest.front());
    }
    if (!options.headless && !hasDisplay()) {
        std::fprintf(stderr,
                     "velox: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Run without a window: velox --headless [--frames N], or a race: velox race --headless\n");
        return 1;
    }
    std::string error;
    auto engine = makeEngine(options, error);
    if (!engine) {
        std::fprintf(stderr, "velox: %s\n", error.c_str());
        return 1;
    }
    Platform platform;
    // Input comes right after the window in frame order, so it sees this frame's events.
    auto addInput = [touch = options.touch](Engine& e, Window* window) {
        auto& input = e.setService(std::make_unique<Input>(e));
        if (touch) input.setTouchControls(true);
        if (!window) return;
        input.startSdl();
        window->setEventSink([in = &input](const void* event) { in->handleSdlEvent(event); });
    };
    if (std::string e = addPlatformServices(*engine, options, platform, addInput); !e.empty()) {
        std::fprintf(stderr, "velox: %s\n", e.c_str());
        return 1;
    }
    if (platform.renderer) {
        platform.renderer->addOverlaySource([e = engine.get()](UiDrawList& list) { UiSystem::drawAll(*e, list); });
        // An advert covers the whole interface.
        platform.renderer->addOverlaySource([e = engine.get(), ads = platform.adverts](UiDrawList& list) {
            if (ads) ads->draw(list, glm::vec2(e->screenSize()));
        });
    }
    // A bad script is refused before anything of the game runs.
    if (!options.script.empty()) {
        if (std::string e; !playInputScript(*engine, options.script, e)) {
            std::fprintf(stderr, "velox: %s\n", e.c_str());
            return 2;
        }
    }
    if (options.command == "race") return runRaceCommand(*engine, options, platform);
    if (options.command == "render-thumbnails" || options.command == "thumbnails")
        return runThumbnailsCommand(*engine, options, platform);
    const std::string load = options.scene.empty() ? engine->scenes().loadNow(0) : engine->scenes().loadNow(options.scene);
    if (!load.empty()) return 1; // already logged with file, path and problem
    // (velox race keeps the default signals until its own loop looks at stopSignal().)
    installStopSignals();
    if (options.headless && options.frames < 0)
        std::fprintf(stderr, "velox: running headless on scene '%s' until the game quits; Ctrl-C stops it (--frames N stops after N frames)\n",
                     engine->scenes().active().name().c_str());
    // With --autopilot the players' cars get their drivers as soon as a track's race
    // manager has put them on the grid (its first frame), in every race of the session.
    std::function<void()> afterFrame;
    if (options.autopilot)
        afterFrame = [] {
            if (Game_Manager* manager = Game_Manager::instance; manager && !manager->list_Cars.empty()) seatAutopilots(*manager);
        };
    return runFrameLoop(*engine, options, platform, afterFrame);
}

} // namespace velox
