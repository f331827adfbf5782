/*
 * Builds curves from points and reads values between their keys. Both ways of building sort the
 * keys by time, which evaluate relies on for its end checks and binary search.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace velox {

void Curve::sortKeys() {
    // A stable sort keeps keys with equal times in the order given.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::fromPoints(const std::vector<std::pair<float, float>>& points, bool linear) {
    std::vector<Key> keys;
    for (const auto& [t, v] : points) keys.push_back({t, v, 0, 0});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto slope = [&](std::size_t a, std::size_t b) {
            const float dt = keys[b].time - keys[a].time;
            // Two keys at the same time get slope 0 instead of a division by zero.
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.f;
        };
        if (linear) {
            keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0;
            keys[i].outTangent = i + 1 < n ? slope(i, i + 1) : 0;
        } else {
            // Smooth: the tangent of a key runs from its previous neighbour to its next one.
            const float s = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : (n > 1 ? (i == 0 ? slope(0, 1) : slope(n - 2, n - 1)) : 0.f);
            keys[i].inTangent = keys[i].outTangent = s;
        }
    }
    Curve c;
    c.m_keys = std::move(keys);
    return c;
}

float Curve::evaluate(float t) const {
    if (m_keys.empty()) return 0;
    if (t <= m_keys.front().time) return m_keys.front().value;
    if (t >= m_keys.back().time) return m_keys.back().value;
    // The checks above leave t strictly between the first and last key, so both the found key and
    // the one before it exist.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the piece. For a line from (0, 0)
    // to (2, 4) at t = 1, s is 0.5 and the sum is 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace velox
