#pragma once

#include "engine/ui/graphic.h"

#include <glm/glm.hpp>

namespace velox {

/// A filled circle (an ellipse in a rectangle that is not square) filling its rectangle,
/// with an optional ring `outlineWidth` canvas units wide of `outlineColour` around its
/// edge, inside the rectangle. Smooth at any size: the number of edges grows with the
/// radius on screen. A dot on a map, a light, a badge.
class Disc : public Graphic {
    VELOX_COMPONENT(Disc)
public:
    glm::vec4 outlineColour{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 0;

    void draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const override;
};

} // namespace velox
