/*
 * Connects the Rigidbody component to its Bullet body. Entering a world repairs bad data and
 * registers the component; from then on m_entry leads to the simulated body, and without it
 * setters only store their values and forces are dropped. The Transform is the authority on
 * placement, so calls that depend on the simulated pose first run syncPose, which teleports the
 * body if code has moved the Transform chain. Vector inputs pass through accept, which refuses
 * non-finite values before they can reach Bullet.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/physics/physics_internal.h"

namespace velox {

using namespace physics_detail;

namespace {
constexpr int kMaxRefusalLogs = 5;
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::describe(Describe& d) {
    d.field("mass", &Rigidbody::m_mass).range(0);
    d.field("drag", &Rigidbody::m_drag).range(0);
    d.field("angularDrag", &Rigidbody::m_angularDrag).range(0);
    d.field("useGravity", &Rigidbody::m_useGravity);
    d.field("isKinematic", &Rigidbody::m_isKinematic);
    d.field("centerOfMass", &Rigidbody::m_centerOfMass);
}

// Each body logs its first five refusals and then only counts. The fifth, with m_refusals at 4,
// carries the closing note. The counter is mutable so that const callers can use this.
bool Rigidbody::accept(const glm::vec3& v, const char* what) const {
    if (finite(v)) return true;
    if (m_refusals < kMaxRefusalLogs && engine())
        engine()->log().warning("Rigidbody on '{}': refused a non-finite {}{}", object().name(), what,
                                m_refusals + 1 == kMaxRefusalLogs ? " (further refusals are not logged)" : "");
    ++m_refusals;
    return false;
}

// Fields loaded as data have not passed the setters, so they are checked before addBody uses them.
// The negated comparison also catches NaN, for which every comparison is false.
void Rigidbody::onEnterWorld() {
    // A scalar data error must not reach the simulation either.
    if (!(m_mass > 0) || !std::isfinite(m_mass)) {
        if (engine()) engine()->log().warning("Rigidbody on '{}': mass {} must be positive; using 1", object().name(), m_mass);
        m_mass = 1;
    }
    if (!finite(m_centerOfMass)) m_centerOfMass = glm::vec3(0.f);
    m_world = &scene()->system<PhysicsWorld>();
    m_world->m_impl->addBody(*this);
}

void Rigidbody::onLeaveWorld() {
    if (m_world) m_world->m_impl->removeBody(*this);
}

// The hash covers the whole parent chain, so moving an ancestor counts as well. Does nothing
// outside a world.
void Rigidbody::syncPose() const {
    if (!m_entry) return;
    if (chainHash(transform(), nullptr) != m_entry->poseHash) m_entry->world->teleportBody(*m_entry);
}

void Rigidbody::setMass(float kilograms) {
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        // Passing NAN forces a refusal, which reuses the capped logging; the text reads "refused a
        // non-finite or non-positive mass".
        accept(glm::vec3(NAN), "or non-positive mass");
        return;
    }
    m_mass = kilograms;
    if (m_entry) m_entry->world->applyMassProps(*m_entry);
}

void Rigidbody::setDrag(float perSecond) {
    if (std::isfinite(perSecond) && perSecond >= 0) m_drag = perSecond;
}

void Rigidbody::setAngularDrag(float perSecond) {
    if (std::isfinite(perSecond) && perSecond >= 0) m_angularDrag = perSecond;
}

// Bullet hands its world gravity to bodies lacking the flag, so the flag alone would not remove
// gravity already stored in this body; that is why it is zeroed explicitly.
void Rigidbody::setUseGravity(bool use) {
    m_useGravity = use;
    if (!m_entry) return;
    btRigidBody& rb = *m_entry->rb;
    if (use) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(toBt(m_entry->world->gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::setKinematic(bool kinematic) {
    m_isKinematic = kinematic;
    if (!m_entry) return;
    // Applies any pending Transform move first, so the body freezes or resumes where its object
    // now stands.
    syncPose();
    m_entry->world->applyKinematic(*m_entry, kinematic);
}

glm::vec3 Rigidbody::velocity() const {
    if (!m_entry) return m_velocity;
    return toGlm(m_entry->rb->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!accept(v, "velocity")) return;
    if (!m_entry) {
        m_velocity = v;
        return;
    }
    // A velocity given to a kinematic body is dropped, not kept for its return to dynamic.
    if (m_entry->kinematicApplied) return;
    m_entry->rb->setLinearVelocity(toBt(v));
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (!m_entry) return m_angularVelocity;
    return toGlm(m_entry->rb->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!accept(w, "angular velocity")) return;
    if (!m_entry) {
        m_angularVelocity = w;
        return;
    }
    if (m_entry->kinematicApplied) return;
    m_entry->rb->setAngularVelocity(toBt(w));
}

// Adds the spin's share, the cross product of angular velocity and arm: a spin of (0, 2, 0) at a
// point 3 m along x from the centre of mass adds (0, 0, -6).
glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::setCenterOfMass(const glm::vec3& bodyPoint) {
    if (!accept(bodyPoint, "centre of mass")) return;
    m_centerOfMass = bodyPoint;
    if (!m_entry) return;
    syncPose();
    m_entry->world->updateCenterOfMass(*m_entry, bodyPoint);
}

glm::vec3 Rigidbody::worldCenterOfMass() const { return transformPoint(m_centerOfMass); }

// Bullet takes only forces and impulses, so the mass-free modes are multiplied by mass: an
// Acceleration of 2 on 1200 kg is applied as 2400 N.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!accept(force, "force") || !m_entry || m_entry->kinematicApplied) return;
    btRigidBody& rb = *m_entry->rb;
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: rb.applyCentralForce(toBt(force * m_mass)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(toBt(force * m_mass)); break;
    }
}

void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) {
    if (!accept(force, "force")) return;
    addForce(transformDirection(force), mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!accept(force, "force") || !accept(worldPoint, "force position") || !m_entry || m_entry->kinematicApplied) return;
    // The arm below is measured from Bullet's centre of mass, which would be out of date after a
    // Transform move.
    syncPose();
    btRigidBody& rb = *m_entry->rb;
    const btVector3 rel = toBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: rb.applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: rb.applyForce(toBt(force * m_mass), rel); break;
    case ForceMode::Impulse: rb.applyImpulse(toBt(force), rel); break;
    case ForceMode::VelocityChange: rb.applyImpulse(toBt(force * m_mass), rel); break;
    }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!accept(torque, "torque") || !m_entry || m_entry->kinematicApplied) return;
    btRigidBody& rb = *m_entry->rb;
    // Bullet multiplies a torque by the inverse inertia, so multiplying by the inertia here
    // cancels it. With an inertia of 4 about an axis, an acceleration of 3 becomes a torque of 12.
    btVector3 t = toBt(torque);
    // The mass-free modes give an angular acceleration or change of spin directly.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) t = rb.getInvInertiaTensorWorld().inverse() * t;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb.applyTorque(t);
    else rb.applyTorqueImpulse(t);
}

void Rigidbody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    if (!accept(torque, "torque")) return;
    addTorque(transformDirection(torque), mode);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::moveRotation(const glm::quat& rotation) {
    // A quaternion of almost no length has no direction to normalize, so it is refused like a
    // non-finite one.
    if (!finite(rotation) || glm::length(rotation) < 1e-6f) {
        accept(glm::vec3(NAN), "rotation");
        return;
    }
    syncPose();
    transform().setRotation(glm::normalize(rotation));
    if (m_entry) m_entry->world->teleportBody(*m_entry);
}

void Rigidbody::movePosition(const glm::vec3& position) {
    if (!accept(position, "position")) return;
    syncPose();
    transform().setPosition(position);
    // Teleports at once, so the simulated pose does not wait for the next sync.
    if (m_entry) m_entry->world->teleportBody(*m_entry);
}

// These four conversions use only position and rotation. The object's scale is left out, so body
// point (0, 1, 0) lies one metre from the origin even at scale 2.
glm::vec3 Rigidbody::transformPoint(const glm::vec3& p) const { return position() + rotation() * p; }
glm::vec3 Rigidbody::inverseTransformPoint(const glm::vec3& p) const { return glm::inverse(rotation()) * (p - position()); }
glm::vec3 Rigidbody::transformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Rigidbody::inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

} // namespace velox
