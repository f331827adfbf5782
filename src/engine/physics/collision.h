#pragma once

#include <glm/glm.hpp>

#include <string>

namespace velox {

class Collider;
class Object;
class Rigidbody;

/// One side's view of a collision that has just started. Given to `Behaviour::onCollision`
/// on both sides; `collider` and `rigidbody` always name the other side.
struct Collision {
    /// The other side's collider that touched first.
    Collider* collider = nullptr;
    /// The other side's body, nullptr when the other side is static.
    Rigidbody* rigidbody = nullptr;
    /// This side's collider.
    Collider* thisCollider = nullptr;
    /// Velocity of the other side relative to this side (other minus this, centre-of-mass
    /// velocities, world axes, m/s), measured just before the contact was resolved.
    glm::vec3 relativeVelocity{0.f};
    /// First contact point (world) and the contact normal pointing from the other side
    /// toward this side.
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};

    /// The other side's object: its body's object when it has a body, else its
    /// collider's object (so a car hit anywhere reads as the car).
    Object& object() const;
    const std::string& tag() const;
};

} // namespace velox
