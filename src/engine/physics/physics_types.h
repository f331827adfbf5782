#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace velox {

class Collider;
class Object;
class Rigidbody;

/// A set of object layers (bit n = layer n, layers 0–31). Data files store a mask as an
/// int, where -1 is every layer.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask layerBit(int layer) { return layer < 0 || layer > 31 ? 0u : (1u << layer); }

/// How a force given to a Rigidbody is applied.
enum class ForceMode {
    Force,          ///< newtons, spread over the step (mass matters)
    Acceleration,   ///< m/s², spread over the step (mass ignored)
    Impulse,        ///< N·s, all at once (mass matters)
    VelocityChange, ///< m/s, all at once (mass ignored)
};

/// A ray as PhysicsWorld::raycast takes it: from `origin` along `direction` (any length)
/// for `length` metres.
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
    float length = 0;
};

/// The first thing a ray met.
struct RaycastHit {
    float distance = 0;         ///< metres from the ray's origin
    glm::vec3 point{0.f};       ///< world point of the hit
    glm::vec3 normal{0.f, 1.f, 0.f}; ///< unit surface normal at the hit, world axes
    Collider* collider = nullptr;    ///< the collider hit (never a trigger)
    Rigidbody* rigidbody = nullptr;  ///< the body that collider belongs to, or nullptr when static

    /// The collider's object.
    Object& object() const;
    /// The collider's object's tag.
    const std::string& tag() const;
};

} // namespace velox
