#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Object;
}

class CarController;

/// Sits on the touch-button group ("Canvas_MobileButtons") and remembers which car the
/// on-screen buttons drive: player 1's car hands itself over when it loads its bindings.
class InitMobileInputs : public velox::Behaviour {
    VELOX_COMPONENT(InitMobileInputs)
public:
    /// The car that the touch buttons drive; null until a car attaches.
    CarController* carController = nullptr;

    /// Takes the CarController of the given car object (null when it has none).
    void F_InitMobileButtons(velox::Object* car);
};
