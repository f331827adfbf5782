#pragma once

#include <functional>

namespace velox {

class Engine;
struct AppOptions;
struct Platform;

/// Runs frames until the game quits, --frames runs out or the screenshot is written.
/// With a window, frames follow real time (paced by vsync); headless, every frame lasts
/// one fixed step and they run as fast as the machine allows. `afterFrame` (if any) runs
/// after every frame. Returns the exit status.
int runFrameLoop(Engine& engine, const AppOptions& options, Platform& platform, const std::function<void()>& afterFrame = {});

} // namespace velox
