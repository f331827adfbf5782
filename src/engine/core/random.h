#pragma once

#include <cstdint>
#include <random>

namespace velox {

/// Random numbers for the game: seeded once, so a seeded race replays the same.
class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : m_engine(seed) {}
    void seed(std::uint64_t seed) { m_engine.seed(seed); }

    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_engine);
    }
    /// A float in [min, max] (both ends possible); the arguments may come in either order.
    float range(float min, float max) {
        if (max < min) std::swap(min, max);
        if (max == min) return min;
        return min + (max - min) * std::uniform_real_distribution<float>(0.f, 1.f)(m_engine);
    }
    float value() { return range(0.f, 1.f); }

private:
    std::mt19937_64 m_engine;
};

} // namespace velox
