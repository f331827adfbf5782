#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class BoxCollider;
class Collider;
} // namespace velox

class CarController;

/// The upside-down detector on the car's roof trigger box: a car lying on its roof is
/// put back on the track.
class CheckCarOnHisBack : public velox::Behaviour {
    VELOX_COMPONENT(CheckCarOnHisBack)
public:
    CarController* carController = nullptr;
    bool b_Pause = false;
    /// The detector's own trigger box (found on the first frame).
    velox::BoxCollider* boxCollider = nullptr;

    void onStart() override;
    /// Something touches the roof: the timer starts (a track trigger does not count).
    void onTriggerEnter(velox::Collider& other) override;
    /// The roof is clear again: the timer stops.
    void onTriggerExit(velox::Collider& other) override;
    /// Holds the timer; nothing releases it.
    void Pause();

private:
    /// Two seconds on the roof, then a respawn.
    velox::Routine CarOnBackTimer();
};
