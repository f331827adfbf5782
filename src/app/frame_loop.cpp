#include "app/frame_loop.h"

#include "app/app_options.h"
#include "app/platform_services.h"
#include "app/stop_signals.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace velox {

namespace {

/// With --fps, where the run's frames spent their time, on exit.
void printFrameTimes(const AppOptions& options, const Platform& platform) {
    if (!options.showFps || !platform.renderer || platform.renderer->isNull()) return;
    const Renderer::FrameTimes t = platform.renderer->overallFrameTimes();
    std::fprintf(stderr, "velox: %d frames: %.2f ms a frame (game %.2f ms, drawing %.2f ms, presenting %.2f ms)\n", t.frames, t.frame,
                 t.game, t.drawing, t.present);
}

} // namespace

int runFrameLoop(Engine& engine, const AppOptions& options, Platform& platform) {
    using Clock = std::chrono::steady_clock;
    const bool realTime = platform.window != nullptr;
    // Without vsync the loop still leaves the machine some rest: at most 240 frames a second.
    const auto minFrame = std::chrono::microseconds(realTime && !platform.window->vsyncOn() ? 1000000 / 240 : 0);
    auto last = Clock::now();
    bool shotRequested = false;
    long long frame = 0;
    for (; options.frames < 0 || frame < options.frames; ++frame) {
        double seconds = engine.clock().fixedDeltaTime();
        if (realTime) {
            auto now = Clock::now();
            if (now - last < minFrame) {
                std::this_thread::sleep_for(minFrame - (now - last));
                now = Clock::now();
            }
            seconds = frame == 0 ? 0.0 : std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.runFrame(seconds);

        if (shotRequested && platform.renderer) {
            const auto state = platform.renderer->screenshotState();
            if (state == Renderer::ScreenshotState::Written) {
                std::fprintf(stderr, "velox: wrote %s\n", options.screenshot.c_str());
                printFrameTimes(options, platform);
                return 0;
            }
            if (state == Renderer::ScreenshotState::Failed) {
                std::fprintf(stderr, "velox: screenshot failed: %s\n", platform.renderer->screenshotError().c_str());
                return 1;
            }
        }
        if (!options.screenshot.empty() && !shotRequested && engine.clock().time() + 1e-9 >= options.screenshotAfter &&
            platform.renderer) {
            platform.renderer->requestScreenshot(options.screenshot); // taken while drawing the next frame
            shotRequested = true;
        }
        if (engine.quitRequested() || stopSignal()) break;
    }
    if (const int signal = stopSignal()) {
        auto* store = engine.service<PreferenceStore>();
        const bool saved = !store || store->save();
        std::fprintf(stderr, "velox: stopped by %s after %lld frames; %s\n", stopSignalName(signal), frame + 1,
                     saved ? "preferences saved" : "the preferences could not be saved (see the log)");
        return 128 + signal;
    }
    printFrameTimes(options, platform);
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "velox: the game ended before the screenshot was taken\n");
        return 1;
    }
    return engine.exitCode();
}

} // namespace velox
