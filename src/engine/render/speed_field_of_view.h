#pragma once

#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

namespace velox {

class Camera;

/// Widens its object's camera with speed, for the feel of it: `extraDegrees` more field
/// of view at `fullSpeed` metres a second (in proportion below, no more above), eased in
/// and out at `response` per second. The speed is the camera's own, measured over a
/// tenth of a second at a time, so whatever moves the camera needs to know nothing of
/// this; a jump of more than `jumpMetres` in one frame (a cut, a respawn) is not speed.
class SpeedFieldOfView : public Behaviour {
    VELOX_COMPONENT(SpeedFieldOfView)
public:
    void onStart() override;
    void onFrame() override;
    bool onlyShows() const override { return true; }

    /// The speed last measured, metres a second.
    float measuredSpeed() const { return m_speed; }

private:
    float m_extraDegrees = 8;
    float m_fullSpeed = 30;
    float m_response = 2;
    float m_jumpMetres = 8;

    Camera* m_camera = nullptr;
    float m_baseFieldOfView = 60;
    glm::vec3 m_last{0.f};
    float m_distance = 0;
    float m_time = 0;
    float m_speed = 0;
    float m_widening = 0; // 0..1
};

} // namespace velox
