#pragma once

#include <glm/glm.hpp>

#include <vector>

/// How a minimap fits the track into its rectangle: the ground plan seen from above
/// (world x to the right, world z up the map; height is dropped), scaled the same both
/// ways so the track keeps its shape, as large as fits inside a margin along every edge,
/// and centred. Map points are fractions of the rectangle, (0, 0) its bottom left and
/// (1, 1) its top right; a world point off the track may map outside 0..1.
class MinimapFit {
public:
    MinimapFit() = default;
    /// Fits the ground plan of `points` into a rectangle `aspect` times as wide as high,
    /// leaving `margin` (a fraction of the rectangle's height) free along each edge.
    static MinimapFit around(const std::vector<glm::vec3>& points, float aspect, float margin);

    /// Where a world point lies on the map.
    glm::vec2 toMap(const glm::vec3& world) const;
    /// Map fractions per metre across and up the map.
    glm::vec2 scale() const { return m_scale; }

private:
    glm::vec2 m_centre{0.f};  // world x, z at the middle of the map
    glm::vec2 m_scale{0.f};   // map fractions per metre, across and up
};
