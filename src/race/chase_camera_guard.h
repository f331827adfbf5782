#pragma once

#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

class Cam_Follow;
class CarController;

/// Rides along with a chase camera (`Cam_Follow` on the same object, listed before this)
/// and mends the two views a chase camera gets wrong: while its car is being put back on
/// the track (`b_CarIsRespawning`), or when the followed point jumps somewhere else in one
/// go, the camera is kept straight behind it instead of swinging round from the old
/// heading and showing the car side on; and when something on the
/// layers of `myLayerMask` (walls, trees) stands between the car and the camera, the
/// camera comes in front of it, `margin` metres clear, so the view never starts inside a
/// wall. Each physics step, after the chase camera has moved.
class ChaseCameraGuard : public velox::Behaviour {
    VELOX_COMPONENT(ChaseCameraGuard)
public:
    /// Layers that block the view.
    int myLayerMask = 1;
    /// Metres kept between the camera and what blocks it.
    float margin = 0.3f;
    /// A move of the followed point longer than this in one physics step is a jump.
    float jumpDistance = 6;

    void onStart() override;
    void onPhysicsStep() override;
    bool onlyShows() const override { return true; }

private:
    Cam_Follow* m_follow = nullptr;
    const velox::Object* m_lastTarget = nullptr;
    CarController* m_car = nullptr; // the car the followed point belongs to, if any
    glm::vec3 m_lastPosition{0.f};
};
