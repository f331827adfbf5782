/*
 * Forwards each ray to the world along with this region, leaving the world to decide whether the
 * looked-up solids serve.
 */
#include "engine/physics/ray_region.h"

#include "engine/physics/physics_world.h"

namespace velox {

std::optional<RaycastHit> RayRegion::raycast(const glm::vec3& origin, const glm::vec3& direction, float length, LayerMask mask,
                                             const Rigidbody* passThrough) const {
    return m_world->castRay(origin, direction, length, mask, passThrough, this);
}

} // namespace velox
