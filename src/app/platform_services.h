#pragma once

#include <functional>
#include <string>

namespace velox {

class Application;
class AudioService;
class HouseAdverts;
class Engine;
class Renderer;
class Window;
struct AppOptions;

/// The engine services that talk to the machine, as the options ask for them. All
/// owned by the engine; `window` stays null in headless runs.
struct Platform {
    Window* window = nullptr;
    Application* application = nullptr;
    HouseAdverts* adverts = nullptr;
    AudioService* audio = nullptr;
    Renderer* renderer = nullptr;
};

/// Called right after the window (null when headless) is added, so that the input
/// service comes next in frame order and can take the window's events
/// (`window->setEventSink(...)`).
using AddInputService = std::function<void(Engine& engine, Window* window)>;

/// Adds the window (with a display), input (through `addInput`), the application
/// services, audio and the renderer, in frame order. Headless runs get the null renderer
/// and silent audio and never touch the video or audio devices. Returns "" or the
/// message for the player.
std::string addPlatformServices(Engine& engine, const AppOptions& options, Platform& platform,
                                const AddInputService& addInput = {});

} // namespace velox
