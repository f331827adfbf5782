#pragma once

#include <glm/glm.hpp>

namespace velox {

/// A point on a track path and the unit direction of travel there (world axes).
struct RoutePoint {
    glm::vec3 position{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
};

} // namespace velox
