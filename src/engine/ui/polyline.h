#pragma once

#include "engine/ui/graphic.h"

#include <glm/glm.hpp>

#include <vector>

namespace velox {

/// A line through points inside its rectangle, `thickness` canvas units wide, with mitred
/// corners (a corner sharper than about 60° is cut back so it never spikes out). Points
/// are fractions of the rectangle, (0, 0) its bottom left corner and (1, 1) its top right,
/// so the line stretches with the rectangle; `closed` runs it on from the last point back
/// to the first. Repeated points count once; fewer than two points draw nothing. Lines do
/// not take pointer hits unless `raycastTarget` is set.
class Polyline : public Graphic {
    VELOX_COMPONENT(Polyline)
public:
    Polyline() { raycastTarget = false; }

    std::vector<glm::vec2> points;
    float thickness = 4;
    bool closed = false;

    void setPoints(std::vector<glm::vec2> p) { points = std::move(p); }

    void draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const override;
};

} // namespace velox
