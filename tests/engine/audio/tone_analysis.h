#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace velox::test {

/// The frequency (hertz, in whole steps of `stepHz`) with the most energy between lowHz
/// and highHz, by a plain DFT over the samples.
inline double dominantFrequency(const std::vector<float>& samples, int sampleRate, double lowHz, double highHz,
                                double stepHz = 1) {
    double best = 0, bestPower = -1;
    for (double f = lowHz; f <= highHz; f += stepHz) {
        double re = 0, im = 0;
        const double w = 2 * std::numbers::pi * f / sampleRate;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            re += samples[i] * std::cos(w * static_cast<double>(i));
            im += samples[i] * std::sin(w * static_cast<double>(i));
        }
        const double power = re * re + im * im;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

} // namespace velox::test
