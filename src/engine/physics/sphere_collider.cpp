/*
 * Stores a sphere's radius and hands it, unscaled, to the shape builder.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/data/describe.h"

#include <cmath>
#include <fmt/format.h>

namespace velox {

void SphereCollider::describe(Describe& d) {
    describeCollider(d);
    d.field("radius", &SphereCollider::m_radius).range(0);
}

// Stored unchecked; shapeDesc judges it when the shape is next built.
void SphereCollider::setRadius(float radius) {
    m_radius = radius;
    shapeChanged();
}

bool SphereCollider::shapeDesc(ShapeDesc& out, std::string& problem) const {
    // Zero passes; a refusal fills `problem` for the builder's warning.
    if (!std::isfinite(m_radius) || m_radius < 0) {
        problem = fmt::format("radius {} must be finite and not negative", m_radius);
        return false;
    }
    out.kind = ShapeDesc::Kind::Sphere;
    out.radius = m_radius;
    return true;
}

} // namespace velox
