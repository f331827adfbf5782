#pragma once

#include "engine/physics/collider.h"

namespace velox {

/// A ball of `radius` metres around `center`; scaled by the largest axis of the object.
class SphereCollider : public Collider {
    VELOX_COMPONENT(SphereCollider)
public:
    float radius() const { return m_radius; }
    void setRadius(float radius);

    bool shapeDesc(ShapeDesc& out, std::string& problem) const override;

private:
    float m_radius = 0.5f;
};

} // namespace velox
