#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Object;
}

class CarController;

/// A chase camera: follows a car's camera target from behind and above.
class Cam_Follow : public velox::Behaviour {
    VELOX_COMPONENT(Cam_Follow)
public:
    /// The followed placement: the car's camTarget object.
    velox::Object* target = nullptr;
    /// Horizontal distance behind the target, metres.
    float distance = 10;
    /// Height above the target, metres.
    float height = 5;
    /// Per second.
    float rotationDamping = 0;
    float heightDamping = 0;
    bool b_Pause = false;
    bool b_Find_Target_Automatically = false;

    /// Follows `car`'s camera target. With `b_Splitscreen` the camera on this object
    /// covers the left half of the screen; otherwise its screen area is left as it is.
    void InitCamera(CarController* car, bool b_Splitscreen);
    /// Toggles b_Pause: a paused camera stays where it is.
    void Pause();

    void onStart() override;
    void onPhysicsStep() override;
    bool onlyShows() const override { return true; }
};
