#pragma once

#include "engine/core/engine_service.h"
#include "engine/services/display_control.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace velox {

class Engine;

/// How the window opens.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullScreen = false; ///< desktop full screen (the display's own mode)
    bool vsync = true;
    std::string title = "Velox";
};

/// The game's window with its OpenGL 3.3 core context (SDL2). An engine service added
/// before input: each frame it pumps the window system's events, keeps the engine's
/// screen size current on resizes, asks the engine to quit when the window is closed,
/// and offers every event to the event sink (the input module's SDL backend).
class Window : public EngineService, public DisplayControl {
public:
    explicit Window(Engine& engine);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and its context. Returns "" or a message for the player (no
    /// display, or OpenGL older than 3.3).
    std::string open(const WindowOptions& options);
    bool isOpen() const { return m_window != nullptr; }

    /// Receives every event, as a pointer to the window system's event (SDL_Event).
    void setEventSink(std::function<void(const void* event)> sink) { m_sink = std::move(sink); }
    /// Called with 1..12 when a function key F1..F12 goes down (F3 shows the frame rate).
    void setFunctionKeyHandler(std::function<void(int key)> handler) { m_functionKeys = std::move(handler); }

    /// Size of the drawable area in pixels.
    glm::ivec2 drawableSize() const;
    /// Whether the swap waits for the display's refresh.
    bool vsyncOn() const { return m_vsync; }
    /// "OpenGL 4.5 (Core Profile) Mesa …"
    const std::string& glDescription() const { return m_glDescription; }
    void swapBuffers();

    void beginFrame() override;

    // DisplayControl
    std::vector<Resolution> resolutions() const override;
    Resolution currentResolution() const override;
    bool setResolution(int width, int height, bool fullScreen) override;
    bool isFullScreen() const override;
    bool resizeWindow(int width, int height) override;
    bool minimiseWindow() override;
    bool restoreWindow() override;
    bool isMinimised() const override;

private:
    void updateScreenSize();

    Engine& m_engine;
    void* m_window = nullptr;  // SDL_Window
    void* m_context = nullptr; // SDL_GLContext
    bool m_videoStarted = false;
    bool m_vsync = false;
    std::string m_glDescription;
    std::function<void(const void*)> m_sink;
    std::function<void(int)> m_functionKeys;
};

} // namespace velox
