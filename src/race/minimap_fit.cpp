#include "race/minimap_fit.h"

#include <algorithm>
#include <limits>

MinimapFit MinimapFit::around(const std::vector<glm::vec3>& points, float aspect, float margin) {
    MinimapFit fit;
    if (points.empty() || !(aspect > 0)) return fit;
    glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    fit.m_centre = (lo + hi) * 0.5f;
    // In units of the rectangle's height: the room is aspect - 2·margin across and
    // 1 - 2·margin up; the track's longer side (for this shape of room) sets the scale.
    const glm::vec2 room{std::max(aspect - 2 * margin, 0.f), std::max(1 - 2 * margin, 0.f)};
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-6f));
    const float perMetre = std::min(room.x / extent.x, room.y / extent.y);
    fit.m_scale = {perMetre / aspect, perMetre};
    return fit;
}

glm::vec2 MinimapFit::toMap(const glm::vec3& world) const {
    return glm::vec2(0.5f) + (glm::vec2(world.x, world.z) - m_centre) * m_scale;
}
