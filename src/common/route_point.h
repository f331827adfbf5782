#pragma once

#include <glm/glm.hpp>

namespace velox {
class Describe;
}

/// A point on the track path and the unit direction of travel there.
struct RoutePoint {
    glm::vec3 position{0.f};
    glm::vec3 direction{0.f};

    RoutePoint() = default;
    RoutePoint(const glm::vec3& p, const glm::vec3& d) : position(p), direction(d) {}

    static void describe(velox::Describe& d);
};
