#pragma once

#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

#include <string>

/// A frame-time read-out for testing: "16.7 ms (60 fps)" in dark blue in the top left
/// corner, its height 2 % of the screen's.
class FPSDisplay : public velox::Behaviour {
    VELOX_COMPONENT(FPSDisplay)
public:
    /// Smoothed frame time in seconds (real time, not game time).
    float deltaTime = 0;

    void onFrame() override;
    void onGui(velox::Gui& gui) override;

    /// The read-out for a smoothed frame time; before any frame has been timed it shows
    /// no rate rather than an infinite one.
    static std::string readOut(float deltaTime);
    /// The label's rectangle (x, y, width, height) and font size on a screen this size.
    static glm::vec4 labelRect(glm::ivec2 screen);
};
