#pragma once

#include <algorithm>
#include <cmath>

/// The smoothing rules the game's moving parts are written in (car, camera, widgets).
namespace Smoothing {

/// x moved toward `target` by at most `maxDelta`, never past it.
inline float stepToward(float x, float target, float maxDelta) {
    if (x < target) return std::min(x + maxDelta, target);
    if (x > target) return std::max(x - maxDelta, target);
    return x;
}

/// a + (b - a) k with k clamped to [0, 1].
inline float lerp(float a, float b, float k) { return a + (b - a) * std::clamp(k, 0.f, 1.f); }

/// Angle `a` moved toward `b` by the share k (clamped to [0, 1]) along the shorter way
/// round, degrees.
inline float lerpAngle(float a, float b, float k) {
    float d = std::fmod(b - a, 360.f);
    if (d < 0) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return a + d * std::clamp(k, 0.f, 1.f);
}

} // namespace Smoothing
