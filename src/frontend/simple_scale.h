#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/curve.h"

#include <glm/glm.hpp>

namespace velox {
class RectTransform;
}

/// Grows (or shrinks) a widget once: its horizontal and vertical scale follow two curves
/// over an animation clock that runs from 0 to 1 at `speed` per second of game time.
/// Runs while `startAnimation` is set (by the designer, so the widget grows in when its
/// page first opens); the clock is never reset, so the animation plays once.
class SimpleScale : public velox::Behaviour {
    VELOX_COMPONENT(SimpleScale)
public:
    int speed = 2;
    glm::vec3 dir{0.f, 1.f, 0.f}; ///< not read
    velox::Curve curveX;
    velox::Curve curveY;
    /// The animation clock, 0 to 1.
    float tmpTime = 0;
    velox::RectTransform* rectTransform = nullptr;
    bool startAnimation = false;

    void onFrame() override;
};
