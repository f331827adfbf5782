#pragma once

// Where along a track path a point lies, for tests that follow cars round a track.

#include "engine/path/track_path.h"

#include <glm/glm.hpp>

namespace velox::test {

/// The path distance nearest to `p` (in the horizontal plane), searched in steps of
/// `stepSize` within `span` of a guess (the caller's idea of the car's progress).
inline float nearestDistance(const TrackPath& path, const glm::vec3& p, float guess, float span, float stepSize) {
    float best = guess, bestD2 = 1e30f;
    for (float s = guess - span; s <= guess + span; s += stepSize) {
        const glm::vec3 q = path.positionAt(s);
        const float d2 = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = s;
        }
    }
    return best;
}

} // namespace velox::test
