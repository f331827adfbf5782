#include "app/platform_services.h"

#include "app/app_options.h"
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
    if (!options.headless) {
        // The window pumps the window system's events at the start of every frame, so
        // it comes first; the input service is added right after it.
        auto& window = engine.setService(std::make_unique<Window>(engine));
        WindowOptions wo;
        if (options.width > 0) {
            wo.width = options.width;
            wo.height = options.height;
        }
        // A full-screen size other than the desktop's is a mode change, done once open.
        wo.fullScreen = options.fullScreen && options.width == 0;
        if (std::string e = window.open(wo); !e.empty()) return e;
        if (options.fullScreen && options.width > 0) window.setResolution(options.width, options.height, true);
        platform.window = &window;
    }
    if (addInput) addInput(engine, platform.window);

    auto& app = engine.setService(std::make_unique<Application>(engine, platform.window));
    if (options.headless)
        app.setLauncher([&engine](const std::vector<std::string>& argv) {
            engine.log().info("headless run: not starting {} {}", argv.at(0), argv.size() > 1 ? argv[1] : "");
            return true;
        });
    platform.application = &app;
    if (options.quality >= 0) app.setQualityLevel(options.quality, true);

    platform.audio = &engine.setService(options.headless ? AudioService::makeNull(engine) : AudioService::openDefault(engine));
    if (!options.headless) prepareAudioClips(engine);

    if (options.headless) {
        platform.renderer = &engine.setService(Renderer::makeNull(engine));
    } else {
        std::string error;
        auto backend = makeGlRenderBackend(engine, *platform.window, error);
        if (!backend) return "the renderer could not start: " + error;
        platform.renderer = &engine.setService(std::make_unique<Renderer>(engine, std::move(backend)));
        platform.renderer->setShowFps(options.showFps);
        Renderer* renderer = platform.renderer;
        platform.window->setFunctionKeyHandler([renderer](int key) {
            if (key == 3) renderer->toggleFps();
        });
    }
    return {};
}

} // namespace velox
