// Putting a lost car back on the track: it vanishes into a cloud, glides to the
// checkpoint nearest to its progress, faces along it and turns solid again once no other
// car stands in its place.

#include "vehicle/car_controller.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "common/smoothing.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_path_follow.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;

void setActive(velox::Object* o, bool active) {
    if (o) o->setActive(active);
}

} // namespace

void CarController::RespawnTheCar() {
    if (b_CarIsRespawning) return;
    b_CarIsRespawning = true;
    ++respawnCount;
    stopRoutine("RepawnInitialization");
    startRoutine("RepawnInitialization", RepawnInitialization());
}

void CarController::onTriggerEnter(velox::Collider& other) {
    if (other.object().tag() == "RespawnZone") RespawnTheCar();
}

velox::Routine CarController::RepawnInitialization() {
    // A computer driver starts afresh: no back-up pending, driving forward.
    std::vector<CarAI*> drivers;
    object().getComponentsInChildren<CarAI>(drivers);
    for (CarAI* ai : drivers) {
        if (!ai->isActiveAndEnabled()) continue;
        ai->StopCo();
        ai->b_endBackward = false;
        ai->CarMoveForward = true;
    }

    velox::Object* cloud = RespawnCloud ? &scene()->instantiate(*RespawnCloud, transform().position(), transform().rotation())
                                        : nullptr;
    t = 0;
    DeactivateCar();

    glm::vec3 p = transform().position();
    velox::Object* checkpoint = FindClosestCheckpoint();
    const glm::vec3 q = checkpoint ? checkpoint->transform().position() + glm::vec3(0, 0.5f, 0) : p;
    const glm::quat R = checkpoint ? checkpoint->transform().rotation() : transform().rotation();

    // Phase 1: the car waits, hidden, where it was lost.
    while (t < 1) {
        if (!b_Pause) t = Smoothing::stepToward(t, 1, clock().deltaTime());
        co_await velox::nextFrame();
    }
    // Phase 2: it glides to the checkpoint, easing in.
    t = 0;
    while (t < 1) {
        if (!b_Pause) {
            t = Smoothing::stepToward(t, 1, clock().deltaTime());
            const float e = 1 - std::cos(t * kPi / 2);
            p = p + (q - p) * std::clamp(e, 0.f, 1.f);
            const glm::quat blended = e >= 1 ? R : glm::normalize(glm::slerp(transform().rotation(), R, e));
            transform().setPositionAndRotation(e >= 1 ? q : p, blended);
        }
        co_await velox::nextFrame();
    }
    if (cloud) scene()->destroy(*cloud);
    ActivateCar();
    t = 0;
    // Phase 3: a player's car is kept from a further respawn a moment longer.
    if (!b_AutoAcceleration) {
        while (t < 1) {
            if (!b_Pause) t = Smoothing::stepToward(t, 1, clock().deltaTime());
            co_await velox::nextFrame();
        }
    }
    b_CarIsRespawning = false;
}

void CarController::setSolid(bool solid) {
    if (rb) rb->setKinematic(!solid);
    for (velox::Object* wheel : RayCastWheels) setActive(wheel, solid);
    setActive(Capsule_Rear, solid);
    setActive(Capsule_Front, solid);
    setActive(BodyCollider, solid);
    if (ColliderCarOnBack) ColliderCarOnBack->setEnabled(solid);
}

void CarController::setVisible(bool visible) {
    setActive(Grp_BodyPlusBlobShadow, visible);
    // The wheels hang outside the body group on our cars: they vanish with it.
    for (velox::Object* pivot : Wheel_X_Rotate) setActive(pivot, visible);
}

void CarController::DeactivateCar() {
    setSolid(false);
    setVisible(false);
    // The body's own solid colliders go too, so the ghost is passable.
    m_hiddenColliders.clear();
    std::vector<velox::Collider*> own;
    object().getComponents<velox::Collider>(own);
    for (velox::Collider* c : own)
        if (c->enabled() && !c->isTrigger()) {
            c->setEnabled(false);
            m_hiddenColliders.push_back(c);
        }
}

void CarController::ActivateCar() {
    stopRoutine("I_ActivateCar");
    setVisible(true);
    startRoutine("I_ActivateCar", I_ActivateCar());
}

velox::Routine CarController::I_ActivateCar() {
    bool blocked = true;
    while (true) {
        if (!blocked) {
            setSolid(true);
            setVisible(true);
            for (velox::Collider* c : m_hiddenColliders) c->setEnabled(true);
            m_hiddenColliders.clear();
            co_return;
        }
        if (!b_Pause) {
            // The car's place must be free of every other car before it turns solid.
            const auto inside = velox::PhysicsWorld::of(*this).overlapBox(transform().position(), glm::vec3(0.1f, 1.f, 1.5f),
                                                                          transform().rotation());
            bool otherCar = false;
            for (velox::Collider* c : inside) {
                velox::Rigidbody* body = c->attachedRigidbody();
                velox::Object& owner = body ? body->object() : c->object();
                otherCar = otherCar || (owner.tag() == "Car" && &owner != &object());
            }
            blocked = otherCar;
        }
        co_await velox::nextFrame();
    }
}

velox::Object* CarController::FindClosestCheckpoint() const {
    const glm::vec3 marker = carPathFollow && carPathFollow->target ? carPathFollow->target->transform().position()
                                                                    : transform().position();
    velox::Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (velox::Object* checkpoint : scene()->findAll("Checkpoint")) {
        const glm::vec3 d = checkpoint->transform().position() - marker;
        if (const float d2 = glm::dot(d, d); d2 < bestDistance) {
            bestDistance = d2;
            best = checkpoint;
        }
    }
    return best;
}
