#pragma once

#include "engine/physics/physics_types.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace velox {

class PhysicsWorld;
class Rigidbody;

/// The box a few rays span, cast one after another with nothing moved in between (a car
/// looking ahead). The static solids the box meets are looked up once, and a ray lying
/// inside the box tests only those; a car's look ahead would otherwise search the world
/// five times over for the same few solids. Every answer is the world's own raycast
/// answer: a ray reaching out of the box, or one cast after the world's solids changed,
/// is cast as usual.
class RayRegion {
public:
    /// As PhysicsWorld::raycast.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                                      LayerMask mask = kAllLayers, const Rigidbody* passThrough = nullptr) const;

private:
    friend class PhysicsWorld;
    explicit RayRegion(PhysicsWorld& world) : m_world(&world) {}
    /// Whether the ray from `from` to `to` lies inside the box, its solids looked up as of
    /// `epoch`.
    bool holds(const glm::vec3& from, const glm::vec3& to, std::uint64_t epoch) const {
        return m_lookedUp && epoch == m_epoch && glm::all(glm::greaterThanEqual(glm::min(from, to), m_lo)) &&
               glm::all(glm::lessThanEqual(glm::max(from, to), m_hi));
    }

    PhysicsWorld* m_world;
    glm::vec3 m_lo{0.f}, m_hi{0.f};
    std::vector<int> m_solids;  ///< the static solids the box meets, as the world sorts them for rays
    std::uint64_t m_epoch = 0;  ///< of the world's static solids when they were looked up
    bool m_lookedUp = false;    ///< false: every ray is cast as usual
};

} // namespace velox
