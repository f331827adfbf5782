/*
 * Turns the distance an object covers into a speed, and that into a smoothed widening of its
 * camera's field of view. onStart must run first: it finds the camera and records the starting
 * angle and position that onFrame builds on.
 */
#include "engine/render/speed_field_of_view.h"

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/render/camera.h"

#include <algorithm>

namespace velox {

void SpeedFieldOfView::describe(Describe& d) {
    d.field("extraDegrees", &SpeedFieldOfView::m_extraDegrees);
    d.field("fullSpeed", &SpeedFieldOfView::m_fullSpeed);
    d.field("response", &SpeedFieldOfView::m_response);
    d.field("jumpMetres", &SpeedFieldOfView::m_jumpMetres);
}

void SpeedFieldOfView::onStart() {
    m_camera = object().getComponent<Camera>();
    // Read once: onFrame sets the angle from this base every frame, so a later change made
    // elsewhere is overwritten.
    if (m_camera) m_baseFieldOfView = m_camera->fieldOfView();
    m_last = transform().position();
}

void SpeedFieldOfView::onFrame() {
    if (!m_camera) return;
    const float dt = clock().deltaTime();
    const glm::vec3 at = transform().position();
    const float moved = glm::length(at - m_last);
    m_last = at;
    // A jump adds no distance, but its frame time still counts below.
    if (moved <= m_jumpMetres) m_distance += moved;
    m_time += dt;
    if (m_time >= 0.1f) {
        // For example, 3.6 m over 0.12 s is 30 m/s.
        m_speed = m_distance / m_time;
        m_distance = 0;
        m_time = 0;
    }
    const float target = m_fullSpeed > 0 ? std::clamp(m_speed / m_fullSpeed, 0.f, 1.f) : 0.f;
    const float step = m_response * dt;
    // Moves at most one step towards the target without overshooting: at response 2, going from 0
    // to 1 takes half a second.
    m_widening += std::clamp(target - m_widening, -step, step);
    m_camera->setFieldOfView(m_baseFieldOfView + m_extraDegrees * m_widening);
}

} // namespace velox
