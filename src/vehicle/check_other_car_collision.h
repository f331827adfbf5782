#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Object;
}

/// Lets another car shift this car's aim point sideways when they drive side by side.
class CheckOtherCarCollision : public velox::Behaviour {
    VELOX_COMPONENT(CheckOtherCarCollision)
public:
    /// The aim point it moves.
    velox::Object* CarTarget = nullptr;

    /// Moves the aim point sideways: its local position becomes (NewPosX, 0, 0), metres.
    void ChangeCarTargetPosition(float NewPosX);
};
