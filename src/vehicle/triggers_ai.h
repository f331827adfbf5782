#pragma once

#include "common/flag.h"
#include "engine/core/behaviour.h"

#include <vector>

namespace velox {
class Collider;
}

class CarAI;
class CarController;

/// A trigger volume (tagged "TriggerAI") that changes the line of the computer cars
/// passing through it. Its three designer lists are indexed like l_Cars.
class TriggersAI : public velox::Behaviour {
    VELOX_COMPONENT(TriggersAI)
public:
    /// The AI drivers of the race, in grid-slot order with empty slots skipped.
    std::vector<CarAI*> l_Cars;
    std::vector<Flag> l_allowRandomValue;
    std::vector<float> l_targetsValues;
    /// Chance in percent that the trigger acts on each car.
    std::vector<int> successRate_BestTargetPos;

    /// Called once by the race manager with its slot-indexed car list: appends the AI
    /// driver of every car present, in order.
    void InitTriggersAI(const std::vector<CarController*>& cars);
    /// A computer car passing through may take the trigger's line for it (with its own
    /// chance) and have its random line draws switched on or off.
    void onTriggerEnter(velox::Collider& other) override;
};
