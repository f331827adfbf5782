#pragma once

#include <vector>

namespace velox {

/// A designer curve: keys (time, value) joined by cubic Hermite pieces. Before the first
/// key and after the last the end values hold.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys) : m_keys(std::move(keys)) { sortKeys(); }
    /// Keys from (time, value) pairs with tangents that follow the neighbouring keys;
    /// `linear` makes every piece a straight line instead.
    static Curve fromPoints(const std::vector<std::pair<float, float>>& points, bool linear = false);
    static Curve constant(float value) { return fromPoints({{0.f, value}}); }
    static Curve line(float t0, float v0, float t1, float v1) { return fromPoints({{t0, v0}, {t1, v1}}, true); }

    float evaluate(float t) const;
    const std::vector<Key>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }

private:
    void sortKeys();
    std::vector<Key> m_keys;
};

} // namespace velox
