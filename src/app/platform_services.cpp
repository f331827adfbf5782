#include "app/platform_services.h"

#include "app/app_options.h"
#include "app/fps_overlay.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/services/application.h"
#include "engine/services/house_adverts.h"
#include "engine/services/settings_file.h"

#include <filesystem>

namespace velox {

namespace {

/// Synthesises every clip recipe under content/audio now, so that no sound is made in
/// the middle of play.
void prepareAudioClips(Engine& engine) {
    const std::string dir = engine.scenes().content().resolve("audio");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        auto clip = engine.scenes().content().asset<AudioClip>("audio/" + entry.path().filename().string(), error);
        if (clip) clip->samples();
        else engine.log().warning("{}", error);
    }
}

} // namespace

std::string addPlatformServices(Engine& engine, const AppOptions& options, Platform& platform, const AddInputService& addInput) {
    // The screen and quality choices of the settings page, kept between runs. Window
    // options given on the command line are used for this run only.
    auto settingsFile = std::make_unique<SettingsFile>(engine.log(), resolveDataDir(options));
    const DisplaySettings kept = settingsFile->load();
    if (!options.headless) {
        // The window pumps the window system's events at the start of every frame, so
        // it comes first; the input service is added right after it.
        auto& window = engine.setService(std::make_unique<Window>(engine));
        int width = options.width, height = options.height;
        bool fullScreen = options.fullScreen;
        if (!options.windowChosen && kept.width > 0) {
            width = kept.width;
            height = kept.height;
            fullScreen = kept.fullScreen;
        }
        WindowOptions wo;
        if (width > 0) {
            wo.width = width;
            wo.height = height;
        }
        // A full-screen size other than the desktop's is a mode change, done once open.
        wo.fullScreen = fullScreen && width == 0;
        if (std::string e = window.open(wo); !e.empty()) return e;
        if (fullScreen && width > 0) window.setResolution(width, height, true);
        platform.window = &window;
    }
    if (addInput) addInput(engine, platform.window);

    auto& app = engine.setService(std::make_unique<Application>(engine, platform.window));
    app.keepSettingsIn(std::move(settingsFile), kept);
    if (options.headless)
        app.setLauncher([&engine](const std::vector<std::string>& argv) {
            engine.log().info("headless run: not starting {} {}", argv.at(0), argv.size() > 1 ? argv[1] : "");
            return true;
        });
    platform.application = &app;
    if (options.quality >= 0) app.setQualityLevel(options.quality, true, false); // this run only

    // The game's own full-screen adverts; never in headless runs, nor when asked not to.
    std::string advertProblem;
    std::vector<HouseAdvert> adverts = HouseAdverts::load(engine.scenes().content().resolve("adverts.json"), advertProblem);
    if (!advertProblem.empty()) engine.log().warning("no adverts: {}", advertProblem);
    const bool advertsOn = !options.headless && !options.noAdverts && !HouseAdverts::disabledByEnvironment();
    platform.adverts = &engine.setService(std::make_unique<HouseAdverts>(engine, std::move(adverts), advertsOn));
    app.useAdvertising(*platform.adverts);

    platform.audio = &engine.setService(options.headless ? AudioService::makeNull(engine) : AudioService::openDefault(engine));
    if (!options.headless) prepareAudioClips(engine);

    if (options.headless) {
        platform.renderer = &engine.setService(Renderer::makeNull(engine));
        engine.setPresenting(false);
    } else {
        std::string error;
        auto backend = makeGlRenderBackend(engine, *platform.window, error);
        if (!backend) return "the renderer could not start: " + error;
        platform.renderer = &engine.setService(std::make_unique<Renderer>(engine, std::move(backend)));
        // --fps and F3: the renderer's timings top right, the game's read-out top left.
        platform.renderer->setShowFps(options.showFps);
        auto fps = std::make_shared<FpsOverlay>(engine);
        fps->setShown(options.showFps);
        Renderer* renderer = platform.renderer;
        platform.window->setFunctionKeyHandler([fps, renderer](int key) {
            if (key != 3) return;
            renderer->toggleFps();
            fps->setShown(renderer->showFps());
        });
    }
    return {};
}

} // namespace velox
