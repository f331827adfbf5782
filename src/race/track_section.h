#pragma once

#include <glm/glm.hpp>

/// A cross-section of the road at one distance along the track path: where the road's
/// centre is, which way it runs, how it is tilted by its banking and how wide it is.
struct TrackSection {
    glm::vec3 position{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f}; ///< unit, along the road
    glm::vec3 right{1.f, 0.f, 0.f};     ///< unit, across the road surface to the right (tilted with the bank)
    glm::vec3 up{0.f, 1.f, 0.f};        ///< unit, the road surface's normal
    glm::vec3 flatRight{1.f, 0.f, 0.f}; ///< unit, horizontal, to the right of the direction of travel
    float halfWidth = 6;                ///< metres from the centre to each edge

    /// A point `lateral` metres right of the centre across the surface (negative: left),
    /// `lift` metres above it.
    glm::vec3 at(float lateral, float lift = 0) const { return position + right * lateral + up * lift; }
    /// The edge of the road on `side` (-1 left, +1 right).
    glm::vec3 edge(float side) const { return at(side * halfWidth); }
};
