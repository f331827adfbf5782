#pragma once

#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

class Cam_Follow;

/// Rides along with a chase camera (`Cam_Follow` on the same object, listed before this)
/// and mends the two views a chase camera gets wrong: when its car is put somewhere else
/// in one go (a respawn), the camera is put straight back behind it instead of swinging
/// round from the old heading and showing the car side on; and when something on the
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

private:
    Cam_Follow* m_follow = nullptr;
    const velox::Object* m_lastTarget = nullptr;
    glm::vec3 m_lastPosition{0.f};
};
