#pragma once

#include "engine/core/engine_service.h"
#include "engine/ui/ui_draw_list.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velox {

class Engine;
class RenderBackend;
struct RenderFrame;

/// Draws the running scenes every frame: each camera into its screen rectangle, then the
/// interface on top (the overlay sources' draw lists, then the immediate GUI of every
/// behaviour's onGui, then the frame-rate line when shown). Without a backend it is the
/// null renderer of headless runs: it draws nothing but still runs onGui, so game logic
/// is the same.
class Renderer : public EngineService {
public:
    enum class ScreenshotState { None, Pending, Written, Failed };

    /// Takes ownership of the backend; nullptr makes the null renderer.
    Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;
    static std::unique_ptr<Renderer> makeNull(Engine& engine);

    bool isNull() const { return !m_backend; }

    /// Something that fills part of the interface's draw list each frame (the canvases).
    /// Sources run in the order added, before the immediate GUI.
    void addOverlaySource(std::function<void(UiDrawList&)> source);

    /// Writes a PNG of the whole window at the end of the next drawn frame.
    void requestScreenshot(std::string path);
    ScreenshotState screenshotState() const { return m_shotState; }
    const std::string& screenshotError() const { return m_shotError; }

    /// Where the time of a frame went, milliseconds, averaged over a stretch of frames.
    struct FrameTimes {
        int frames = 0;
        float frame = 0;   ///< from one frame's start to the next
        float game = 0;    ///< the game's own work: input, physics, behaviours, interface
        float drawing = 0; ///< handing the frame to the graphics driver (and any waits inside it)
        float present = 0; ///< showing it (the driver finishing its work)
    };

    /// The frames-per-second and frame-time line in the top right corner.
    void setShowFps(bool show) { m_showFps = show; }
    bool showFps() const { return m_showFps; }
    void toggleFps() { m_showFps = !m_showFps; }
    float framesPerSecond() const { return m_fps; }
    /// Time spent on the last frame's game work and drawing, milliseconds.
    float frameCpuMilliseconds() const { return m_cpuMs; }
    /// The last half second's averages (what the frame-rate line shows).
    const FrameTimes& recentFrameTimes() const { return m_shown; }
    /// Averages over every drawn frame since the first one after start-up (its first
    /// frame is left out: it uploads every mesh).
    FrameTimes overallFrameTimes() const;

    /// What the interface drew last frame.
    const UiDrawList& drawList() const { return m_drawList; }
    /// The scenes' content this frame, as handed to the backend (tests read it).
    RenderFrame gatherFrame() const;

    void beginFrame() override;
    void render() override;

private:
    Engine& m_engine;
    std::unique_ptr<RenderBackend> m_backend;
    std::vector<std::function<void(UiDrawList&)>> m_overlays;
    UiDrawList m_drawList;
    std::string m_shotPath;
    ScreenshotState m_shotState = ScreenshotState::None;
    std::string m_shotError;
    bool m_showFps = false;
    float m_fps = 0;
    float m_cpuMs = 0;
    int m_framesCounted = 0;
    long long m_framesDrawn = 0;
    FrameTimes m_window, m_shown, m_total;
    std::chrono::steady_clock::time_point m_frameStart{};
    std::chrono::steady_clock::time_point m_lastFrameStart{};
    std::chrono::steady_clock::time_point m_fpsWindowStart{};
};

} // namespace velox
