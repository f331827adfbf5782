/*
 * Blends the real frame time into a running average on each frame and draws it as text sized from
 * the screen's height.
 */
#include "frontend/fps_display.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/data/describe.h"
#include "engine/ui/gui.h"

#include <fmt/format.h>

void FPSDisplay::describe(velox::Describe& d) { d.field("deltaTime", &FPSDisplay::deltaTime); }

// Moves a tenth of the way to the newest frame time: starting from 0, a frame of 0.020 s gives
// 0.002, so the value climbs over many frames.
void FPSDisplay::onFrame() { deltaTime += (clock().unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::readOut(float dt) {
    // Written as a negation so that NaN is caught along with zero, before the division.
    if (!(dt > 0)) return "0.0 ms (- fps)";
    return fmt::format("{:.1f} ms ({:.0f} fps)", dt * 1000.f, 1.f / dt);
}

glm::vec4 FPSDisplay::labelRect(glm::ivec2 screen) {
    const int h = screen.y * 2 / 100;
    return {0.f, 0.f, static_cast<float>(screen.x), static_cast<float>(h)};
}

void FPSDisplay::onGui(velox::Gui& gui) {
    const glm::vec4 rect = labelRect(engine()->screenSize());
    gui.label(rect, readOut(deltaTime), rect.w, {0.f, 0.f, 0.5f, 1.f}, velox::TextAlign::UpperLeft);
}
