/*
 * Stores a box's edge lengths and turns them into a shape description, reporting unusable sizes as
 * a problem text.
 */
#include "engine/physics/box_collider.h"

#include "engine/data/describe.h"
#include <cmath>
#include <fmt/format.h>

namespace velox {

void BoxCollider::describe(Describe& d) {
    describeCollider(d);
    d.field("size", &BoxCollider::m_size).range(0);
}

void BoxCollider::setSize(const glm::vec3& size) {
    m_size = size;
    shapeChanged();
}

bool BoxCollider::shapeDesc(ShapeDesc& out, std::string& problem) const {
    // NaN compares false with 0, hence the separate finite test; zero edges pass.
    if (!std::isfinite(m_size.x) || !std::isfinite(m_size.y) || !std::isfinite(m_size.z) || m_size.x < 0 || m_size.y < 0 || m_size.z < 0) {
        problem = fmt::format("box size ({}, {}, {}) must be finite and not negative", m_size.x, m_size.y, m_size.z);
        return false;
    }
    out.kind = ShapeDesc::Kind::Box;
    // Edges (2, 4, 6) become half extents (1, 2, 3).
    out.halfExtents = m_size * 0.5f;
    return true;
}

} // namespace velox
