#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class BoxCollider;
}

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
};
