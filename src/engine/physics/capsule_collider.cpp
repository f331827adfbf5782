/*
 * Holds a capsule's size and axis and passes them on as a shape description. The setters store
 * whatever they are given and mark the shape for rebuilding; the values are judged only in
 * shapeDesc.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/data/describe.h"

#include <cmath>
#include <fmt/format.h>

namespace velox {

void CapsuleCollider::describe(Describe& d) {
    describeCollider(d);
    d.field("radius", &CapsuleCollider::m_radius).range(0);
    d.field("height", &CapsuleCollider::m_height).range(0);
    d.field("direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::setRadius(float radius) {
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    m_height = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    m_direction = axis;
    shapeChanged();
}

bool CapsuleCollider::shapeDesc(ShapeDesc& out, std::string& problem) const {
    // NaN fails every comparison, so the sign tests alone would let it through. Zero passes, and
    // so does a height below twice the radius, such as 0.8 with radius 0.5.
    if (!std::isfinite(m_radius) || !std::isfinite(m_height) || m_radius < 0 || m_height < 0) {
        problem = fmt::format("capsule radius {} and height {} must be finite and not negative", m_radius, m_height);
        return false;
    }
    if (m_direction < 0 || m_direction > 2) {
        problem = fmt::format("capsule direction {} must be 0 (x), 1 (y) or 2 (z)", m_direction);
        return false;
    }
    out.kind = ShapeDesc::Kind::Capsule;
    out.radius = m_radius;
    out.height = m_height;
    out.axis = m_direction;
    return true;
}

} // namespace velox
