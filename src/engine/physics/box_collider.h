#pragma once

#include "engine/physics/collider.h"

namespace velox {

/// A box of `size` (whole edge lengths, metres, object axes) around `center`.
class BoxCollider : public Collider {
    VELOX_COMPONENT(BoxCollider)
public:
    const glm::vec3& size() const { return m_size; }
    /// Negative or non-finite sizes are refused when the shape is built (logged).
    void setSize(const glm::vec3& size);

    bool shapeDesc(ShapeDesc& out, std::string& problem) const override;

private:
    glm::vec3 m_size{1.f};
};

} // namespace velox
