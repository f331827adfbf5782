#pragma once

#include "engine/core/behaviour.h"

class CarAI;

/// Lets the computer drive a player's car (for demos, tests and benchmarks) while the
/// car stays a player's car for every rule of the race. The car's own CarAI stays
/// disabled, so the race manager, the lap counter, the results table and the stored
/// score all see a player; the driving comes from a second, enabled copy of that CarAI,
/// which presses the same four control flags as the touch buttons.
class CarAutopilot : public velox::Behaviour {
    VELOX_COMPONENT(CarAutopilot)
public:
    /// The copy of the car's CarAI that drives (made when the autopilot is created).
    CarAI* driver = nullptr;

    /// Makes the driver from the car's own CarAI, with the designer's tuning.
    void onCreate() override;
    /// Keeps the driver in step with what the race does to the car's own CarAI (pause,
    /// random values allowed by the AI triggers). Runs before the driver's own step.
    void onPhysicsStep() override;

private:
    CarAI* ownDriver() const;
};
