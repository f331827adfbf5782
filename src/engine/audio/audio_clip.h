#pragma once

#include "engine/data/data_asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velox {

/// One voice of a clip recipe: a waveform (or noise) over a stretch of the clip.
struct AudioTone {
    std::string wave = "sine";   ///< "sine", "square", "saw", "triangle" or "noise"
    float frequency = 440;       ///< hertz at the tone's start
    float frequencyEnd = 0;      ///< hertz at its end (0: same as the start)
    float start = 0;             ///< seconds from the clip's start
    float duration = 0;          ///< seconds (0: to the clip's end)
    float amplitude = 0.5f;      ///< peak, before the clip's volume
    std::vector<float> harmonics; ///< amplitudes of partials 2, 3, … relative to the fundamental
    float attack = 0;            ///< seconds of linear fade in
    float release = 0;           ///< seconds of linear fade out at the end
    float decay = 0;             ///< exponential fall per second (0: none)
    float smoothing = 0;         ///< noise only: one-pole low-pass, 0 (raw) to just below 1 (dull)
    int seed = 1;                ///< noise only: same seed, same noise

    static void describe(Describe& d);
};

/// A sound: mono 16-bit PCM. Loaded from a recipe in content/audio/*.json and
/// synthesised on first use (no sound files in the game), or made from samples in code.
class AudioClip : public DataAsset {
    VELOX_ASSET(AudioClip)
public:
    /// A clip holding these samples (mono, at `sampleRate` hertz).
    static std::shared_ptr<AudioClip> fromPcm(int sampleRate, std::vector<std::int16_t> samples);

    int sampleRate() const { return m_sampleRate; }
    /// The samples (synthesising them from the recipe on the first call).
    const std::vector<std::int16_t>& samples() const;
    /// Seconds of sound at pitch 1.
    double length() const;

    // Recipe (data file fields).
    int m_sampleRate = 22050;
    float m_length = 1;  ///< seconds
    float m_volume = 1;  ///< overall gain applied after mixing the tones
    std::vector<AudioTone> m_tones;

private:
    void synthesise() const;
    int rate() const; ///< the sample rate used (a default for a bad one)
    std::size_t recipeSampleCount() const;
    mutable std::vector<std::int16_t> m_pcm;
    mutable bool m_ready = false;
};

} // namespace velox
