/*
 * Keeps a collider's settings and its registration with the physics world. Entering a scene stores
 * the world and adds the collider there; from then on an accepted change only raises flags on the
 * entry and the world, leaving the rebuild for later. Leaving removes the collider but keeps the
 * world pointer, which a later move to another scene or the destruction still needs.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace velox {

Collider::~Collider() {
    if (m_world) m_world->m_impl->known.erase(this);
}

void Collider::describeCollider(Describe& d) {
    d.field("center", &Collider::m_center);
    d.field("isTrigger", &Collider::m_isTrigger);
    d.field("friction", &Collider::m_friction).range(0, 10);
    d.field("restitution", &Collider::m_restitution).range(0, 1);
}

void Collider::setFriction(float friction) {
    // Written as a negated >= so that NaN is refused too. An unchanged value returns early and
    // costs no rebuild.
    if (!(friction >= 0) || !std::isfinite(friction) || friction == m_friction) return;
    m_friction = friction;
    shapeChanged();
}

void Collider::setRestitution(float restitution) {
    if (!(restitution >= 0) || !std::isfinite(restitution) || restitution == m_restitution) return;
    m_restitution = restitution;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    if (!physics_detail::finite(center)) {
        if (Engine* e = engine()) e->log().warning("{} on '{}': refused a non-finite centre", typeName(), object().name());
        return;
    }
    m_center = center;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Without an entry there is nothing to flag. An entry implies a world, so m_world is used
    // unchecked.
    if (!m_entry) return;
    m_entry->needsRebuild = true;
    m_world->m_impl->structureDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    // A pose hash of 0 stands for an entry not yet placed, whose owner is not consulted.
    if (m_entry && m_entry->poseHash != 0) return m_entry->owner ? m_entry->owner->body : nullptr;
    // Not (yet) placed in the simulation: the body it would belong to.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isLive()) return rb;
    return nullptr;
}

const std::string& Collider::tag() const { return object().tag(); }

void Collider::onEnterWorld() {
    PhysicsWorld& world = scene()->system<PhysicsWorld>();
    // Must come before m_world is overwritten, as the old world is reachable only through it.
    if (m_world && m_world != &world) m_world->m_impl->forgetCollider(*this); // moved to another scene
    m_world = &world;
    m_world->m_impl->addCollider(*this);
}

void Collider::onLeaveWorld() {
    if (m_world) m_world->m_impl->removeCollider(*this);
}

void Collider::onDestroying() {
    if (m_world) m_world->m_impl->forgetCollider(*this);
}

Object& Collision::object() const { return rigidbody ? rigidbody->object() : collider->object(); }
const std::string& Collision::tag() const { return object().tag(); }

} // namespace velox
