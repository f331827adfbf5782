/*
 * Runs the interface pass and, when there is a backend, draws and times the frame. beginFrame
 * stamps the start; render then refills one shared draw list, gathers the scenes into a
 * RenderFrame that points at it, and has the backend draw and present that. A requested screenshot
 * stays Pending until render settles it as Written or Failed. The timings rely on beginFrame
 * coming before each render.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_world.h"
#include "engine/services/application.h"
#include "engine/ui/gui.h"

#include <fmt/format.h>

#include <algorithm>

namespace velox {

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend) : m_engine(engine), m_backend(std::move(backend)) {}

// Defined here, where RenderBackend is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::makeNull(Engine& engine) { return std::make_unique<Renderer>(engine, nullptr); }

void Renderer::addOverlaySource(std::function<void(UiDrawList&)> source) { m_overlays.push_back(std::move(source)); }

void Renderer::requestScreenshot(std::string path) {
    m_shotPath = std::move(path);
    m_shotError.clear();
    m_shotState = ScreenshotState::Pending;
}

RenderFrame Renderer::gatherFrame() const {
    RenderFrame frame;
    frame.screen = m_engine.screenSize();
    if (const auto* app = m_engine.service<Application>()) frame.quality = app->quality();
    else frame.quality = defaultQualityLevels().back();
    // The persistent scene goes first, so its items lead each list, and a light or environment in
    // the active scene replaces the persistent one's.
    for (Scene* s : {&m_engine.scenes().persistent(), &m_engine.scenes().active()}) {
        const RenderWorld* w = s->findSystem<RenderWorld>();
        if (!w) continue;
        frame.cameras.insert(frame.cameras.end(), w->cameras().begin(), w->cameras().end());
        frame.meshes.insert(frame.meshes.end(), w->meshes().begin(), w->meshes().end());
        frame.emitters.insert(frame.emitters.end(), w->emitters().begin(), w->emitters().end());
        if (!w->lights().empty()) frame.light = w->lights().front();
        if (!w->environments().empty()) frame.environment = w->environments().front();
    }
    // Stable, so cameras of equal depth keep their gathered order: persistent depths 0 and 1 with
    // an active depth 0 give persistent 0, active 0, persistent 1.
    std::stable_sort(frame.cameras.begin(), frame.cameras.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Borrowed, not copied: the frame must not outlive this renderer, and the next render clears
    // the list.
    frame.ui = &m_drawList;
    return frame;
}

void Renderer::beginFrame() {
    m_lastFrameStart = m_frameStart;
    m_frameStart = std::chrono::steady_clock::now();
}

namespace {

void add(Renderer::FrameTimes& sum, const Renderer::FrameTimes& one) {
    ++sum.frames;
    sum.frame += one.frame;
    sum.game += one.game;
    sum.drawing += one.drawing;
    sum.present += one.present;
}

Renderer::FrameTimes mean(const Renderer::FrameTimes& sum) {
    // With no frames counted yet the sums go back as they are, which avoids dividing by zero.
    if (sum.frames == 0) return sum;
    const float n = static_cast<float>(sum.frames);
    return {sum.frames, sum.frame / n, sum.game / n, sum.drawing / n, sum.present / n};
}

} // namespace

Renderer::FrameTimes Renderer::overallFrameTimes() const { return mean(m_total); }

void Renderer::render() {
    m_drawList.clear();
    if (m_backend)
        for (auto& source : m_overlays) source(m_drawList);
    Gui gui(m_drawList);
    m_engine.scenes().persistent().runGui(gui);
    m_engine.scenes().active().runGui(gui);
    if (!m_backend) {
        // Settled here, or a headless request would stay Pending for good.
        if (m_shotState == ScreenshotState::Pending) {
            m_shotState = ScreenshotState::Failed;
            m_shotError = "there is no window to take a screenshot of (headless run)";
        }
        return;
    }
    if (m_showFps) {
        const glm::vec2 screen = m_engine.screenSize();
        m_drawList.rect({{screen.x - 430, 8}, {screen.x - 8, 40}, {0, 0, 0, 0.55f}, {}});
        m_drawList.text({{screen.x - 422, 8}, {screen.x - 12, 40},
                         fmt::format("{:.0f} fps  <color=#FFD24AFF>{:.1f} ms</color> frame  {:.2f} ms game", m_fps, m_shown.frame, m_shown.game),
                         20, glm::vec4(1.f), TextAlign::MiddleRight});
    }
    using Ms = std::chrono::duration<float, std::milli>;
    const auto drawStart = std::chrono::steady_clock::now();
    m_backend->draw(gatherFrame());
    // Captured between draw and present, because a swap leaves the back buffer's content
    // undefined. The time it takes counts as drawing.
    if (m_shotState == ScreenshotState::Pending) {
        m_shotError = m_backend->capture(m_shotPath);
        m_shotState = m_shotError.empty() ? ScreenshotState::Written : ScreenshotState::Failed;
    }
    const auto now = std::chrono::steady_clock::now();
    m_cpuMs = Ms(now - m_frameStart).count();
    m_backend->present();
    const auto shown = std::chrono::steady_clock::now();
    FrameTimes one;
    one.game = Ms(drawStart - m_frameStart).count();
    one.drawing = Ms(now - drawStart).count();
    one.present = Ms(shown - now).count();
    // A frame lasts from its start to the next one's: known once that one starts, so this
    // frame records the previous frame's length.
    const bool counted = ++m_framesDrawn > 2;
    one.frame = counted ? Ms(m_frameStart - m_lastFrameStart).count() : 0;
    // The first frame has no earlier start to measure from and the second would record the first's
    // length, so the sums begin with the third.
    if (counted) {
        add(m_window, one);
        add(m_total, one);
    }
    ++m_framesCounted;
    const float window = std::chrono::duration<float>(shown - m_fpsWindowStart).count();
    if (window >= 0.5f) {
        // For example, 30 frames over 0.5 s give 60. Dividing by the real length keeps the rate
        // right when the window overruns.
        m_fps = static_cast<float>(m_framesCounted) / window;
        m_framesCounted = 0;
        m_fpsWindowStart = shown;
        m_shown = mean(m_window);
        m_window = {};
    }
}

} // namespace velox
