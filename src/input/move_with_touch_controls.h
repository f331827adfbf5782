#pragma once

#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

namespace velox {
class Describe;
}

/// Moves its interface rectangle by `offset` canvas units where the touch buttons are
/// shown (on a touch screen, or with --touch), so what it holds stays clear of them: a
/// HUD box in a corner the buttons take. Elsewhere it leaves the rectangle where the
/// designer put it. Decided once, as the scene is created.
class MoveWithTouchControls : public velox::Behaviour {
    VELOX_COMPONENT(MoveWithTouchControls)
public:
    glm::vec2 offset{0.f};

protected:
    void onCreate() override;
};
