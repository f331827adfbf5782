#pragma once

#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

/// Turns its object steadily: `dir` × `speed` degrees per second of game time, as Euler
/// angles about the world axes (so it stands still while the game is paused).
class SimpleRotation : public velox::Behaviour {
    VELOX_COMPONENT(SimpleRotation)
public:
    int speed = 10;
    glm::vec3 dir{0.f, 1.f, 0.f};

    void onFrame() override;
};
