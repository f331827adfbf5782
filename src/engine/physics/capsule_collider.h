#pragma once

#include "engine/physics/collider.h"

namespace velox {

/// A capsule around `center`: `height` is its whole length along `direction` (0 = x,
/// 1 = y, 2 = z) caps included, `radius` the radius of its caps. A height below twice the
/// radius gives a ball.
class CapsuleCollider : public Collider {
    VELOX_COMPONENT(CapsuleCollider)
public:
    float radius() const { return m_radius; }
    void setRadius(float radius);
    float height() const { return m_height; }
    void setHeight(float height);
    int direction() const { return m_direction; }
    /// 0, 1 or 2; other values are refused when the shape is built (logged).
    void setDirection(int axis);

    bool shapeDesc(ShapeDesc& out, std::string& problem) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.f;
    int m_direction = 1;
};

} // namespace velox
