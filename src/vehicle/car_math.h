#pragma once

#include <algorithm>

/// The small stepping rules the car's model is written in.
namespace CarMath {

/// x moved toward `target` by at most `maxDelta`, never past it.
inline float stepToward(float x, float target, float maxDelta) {
    if (x < target) return std::min(x + maxDelta, target);
    if (x > target) return std::max(x - maxDelta, target);
    return x;
}

/// a + (b - a) k with k clamped to [0, 1].
inline float lerp(float a, float b, float k) { return a + (b - a) * std::clamp(k, 0.f, 1.f); }

} // namespace CarMath
