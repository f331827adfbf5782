#include "race/chase_camera_guard.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/physics/physics_world.h"
#include "race/cam_follow.h"
#include "vehicle/car_controller.h"

void ChaseCameraGuard::describe(velox::Describe& d) {
    d.field("myLayerMask", &ChaseCameraGuard::myLayerMask);
    d.field("margin", &ChaseCameraGuard::margin);
    d.field("jumpDistance", &ChaseCameraGuard::jumpDistance);
}

void ChaseCameraGuard::onStart() { m_follow = object().getComponent<Cam_Follow>(); }

void ChaseCameraGuard::onPhysicsStep() {
    if (!m_follow || m_follow->b_Pause || !m_follow->target) return;
    velox::Transform& cam = transform();
    const velox::Transform& target = m_follow->target->transform();
    const glm::vec3 at = target.position();

    // Respawning or a jump: straight behind the car, at the chase camera's distance and
    // height, so its damping goes on from the new heading rather than the old one.
    if (m_follow->target != m_lastTarget) {
        m_car = nullptr;
        for (const velox::Transform* t = &target; t && !m_car; t = t->parent()) m_car = t->object().getComponent<CarController>();
    }
    const bool jumped = m_follow->target == m_lastTarget && glm::length(at - m_lastPosition) > jumpDistance;
    m_lastTarget = m_follow->target;
    m_lastPosition = at;
    if (jumped || (m_car && m_car->b_CarIsRespawning)) {
        const float heading = target.eulerAngles().y;
        const glm::vec3 back = velox::Transform::quatFromEuler({0.f, heading, 0.f}) * glm::vec3(0, 0, 1) * m_follow->distance;
        glm::vec3 position = at - back;
        position.y = at.y + m_follow->height;
        cam.setPosition(position);
        cam.lookAt(at);
    }

    // Something in between: come in front of it, along the line to the car.
    const glm::vec3 toCamera = cam.position() - at;
    const float length = glm::length(toCamera);
    if (length < 1e-3f) return;
    const glm::vec3 dir = toCamera / length;
    const auto hit = velox::PhysicsWorld::of(*this).raycast(at, dir, length + margin, static_cast<velox::LayerMask>(myLayerMask));
    if (!hit) return;
    cam.setPosition(at + dir * std::max(0.f, hit->distance - margin));
    cam.lookAt(at);
}
