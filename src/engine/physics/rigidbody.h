#pragma once

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velox {

class PhysicsWorld;
namespace physics_detail {
struct BodyEntry;
struct WorldState;
}

/// A body the physics world moves. Its shape is the colliders on its object and on
/// descendants that have no nearer Rigidbody. The body's frame is its object's placement:
/// "body axes" are the object's axes (x right, y up, z forward), body points are relative
/// to the object's origin. Moving the object's Transform from code teleports the body
/// (at the next physics step); after each step the simulated pose is written back to it.
///
/// Units: metres, seconds, kilograms, newtons; angular velocity in radians per second.
/// Non-finite inputs are refused with a logged message and change nothing.
class Rigidbody : public Component {
    VELOX_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    /// Positive and finite; other values are refused.
    void setMass(float kilograms);
    /// Linear and angular damping (per second, 0 = none).
    float drag() const { return m_drag; }
    void setDrag(float perSecond);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use);

    /// A kinematic body is frozen: the simulation does not move it, forces do nothing and
    /// its velocities read zero; other bodies still collide with it. Switching back to
    /// dynamic resumes the simulation from rest (restore a saved velocity with setVelocity).
    bool isKinematic() const { return m_isKinematic; }
    void setKinematic(bool kinematic);

    // ---- velocities (world axes) -------------------------------------------------------
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& metresPerSecond);
    /// Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& radiansPerSecond);
    float speed() const { return glm::length(velocity()); }
    /// The velocity in body axes (x right, y up, z forward).
    glm::vec3 localVelocity() const { return inverseTransformDirection(velocity()); }
    /// Velocity of the body's material at a world point.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    // ---- centre of mass ---------------------------------------------------------------
    /// Centre of mass in body coordinates (default: the object's origin). Changing it
    /// keeps the body where it is and moves the point it turns about.
    const glm::vec3& centerOfMass() const { return m_centerOfMass; }
    void setCenterOfMass(const glm::vec3& bodyPoint);
    glm::vec3 worldCenterOfMass() const;

    // ---- forces -----------------------------------------------------------------------
    /// Through the centre of mass, world axes.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Through the centre of mass, body axes.
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// World-axes force at a world point (also turns the body).
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Torque about the centre of mass, world axes (N·m).
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Torque about the centre of mass, body axes.
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // ---- placement --------------------------------------------------------------------
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Turns the body to a world rotation about its origin through the simulation (the
    /// pose changes now, contacts are kept, velocities are untouched).
    void moveRotation(const glm::quat& rotation);
    /// Moves the body's origin to a world point through the simulation.
    void movePosition(const glm::vec3& position);

    // ---- body ↔ world ------------------------------------------------------------------
    glm::vec3 transformPoint(const glm::vec3& bodyPoint) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& worldPoint) const;
    glm::vec3 transformDirection(const glm::vec3& bodyDirection) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& worldDirection) const;

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldState;
    /// Refuses non-finite input with one logged line; true when the value is usable.
    bool accept(const glm::vec3& v, const char* what) const;
    /// Brings the simulated pose up to date with a Transform moved by code.
    void syncPose() const;

    float m_mass = 1.f;
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    glm::vec3 m_centerOfMass{0.f};
    // While not in a world, velocities set by code wait here.
    glm::vec3 m_velocity{0.f};
    glm::vec3 m_angularVelocity{0.f};
    mutable int m_refusals = 0;
    PhysicsWorld* m_world = nullptr;
    physics_detail::BodyEntry* m_entry = nullptr;
};

} // namespace velox
