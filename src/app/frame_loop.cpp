#include "app/frame_loop.h"

#include "app/app_options.h"
#include "app/platform_services.h"
#include "app/stop_signals.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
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

/// How often the game looks at the window system while its window is minimised.
constexpr auto kMinimisedFrame = std::chrono::milliseconds(50);

/// A minimised window has nobody watching it: the game's time stands still until it is
/// back, so the race neither goes on unseen nor jumps when the player returns. Frames
/// keep coming, slowly, for the window system's events (and an input script's).
struct MinimisedWindow {
    bool on = false;
    float timeScale = 1.f;
    std::chrono::steady_clock::time_point since;

    void follow(Engine& engine, bool minimisedNow) {
        if (minimisedNow == on) return;
        on = minimisedNow;
        velox::Clock& clock = engine.clock();
        if (on) {
            timeScale = clock.timeScale();
            clock.setTimeScale(0.f);
            since = std::chrono::steady_clock::now();
            engine.log().info("the window is minimised: the game waits at {:.3f} s of game time", clock.time());
        } else {
            clock.setTimeScale(timeScale);
            const double away = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
            engine.log().info("the window is back after {:.1f} s: the game goes on from {:.3f} s of game time", away, clock.time());
        }
    }
};

} // namespace

int runFrameLoop(Engine& engine, const AppOptions& options, Platform& platform, const std::function<void()>& afterFrame) {
    using Clock = std::chrono::steady_clock;
    const bool realTime = platform.window != nullptr;
    // Without vsync the loop still leaves the machine some rest: at most 240 frames a second.
    const auto minFrame = std::chrono::microseconds(realTime && !platform.window->vsyncOn() ? 1000000 / 240 : 0);
    auto last = Clock::now();
    bool shotRequested = false;
    MinimisedWindow minimised;
    long long frame = 0;
    for (; options.frames < 0 || frame < options.frames; ++frame) {
        double seconds = engine.clock().fixedDeltaTime();
        if (realTime) {
            auto now = Clock::now();
            const auto rest = minimised.on ? kMinimisedFrame : minFrame;
            if (now - last < rest) {
                std::this_thread::sleep_for(rest - (now - last));
                now = Clock::now();
            }
            seconds = frame == 0 ? 0.0 : std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.runFrame(seconds);
        if (afterFrame) afterFrame();
        if (realTime) minimised.follow(engine, platform.window->isMinimised());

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
