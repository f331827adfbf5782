/*
 * Checks that clips described as lists of tones turn into the right 16-bit samples. The first
 * tests fill in a recipe by hand, with low sample rates that make sample positions easy to work
 * out, and then read samples(). The last loads the game's own recipes through the content library
 * and asks only that each is audible.
 */
#include "engine/audio/audio_clip.h"
#include "engine/data/content_library.h"
#include "support/test_world.h"
#include "tone_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace velox {
namespace {

// Scales to the range -1 up to just under 1, since -32768 / 32768 is exactly -1. A range running
// past the end is cut short, so the result can hold fewer than count values.
std::vector<float> toFloat(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t count) {
    std::vector<float> out;
    for (std::size_t i = from; i < std::min(pcm.size(), from + count); ++i) out.push_back(pcm[i] / 32768.f);
    return out;
}

TEST(AudioClipRecipe, ASineToneHasItsFrequencyLengthAndPeak) {
    AudioClip clip;
    clip.m_sampleRate = 8000;
    clip.m_length = 0.5f;
    AudioTone tone;
    tone.frequency = 440;
    tone.amplitude = 0.5f;
    clip.m_tones.push_back(tone);
    // 8000 samples a second for 0.5 s makes 4000.
    ASSERT_EQ(clip.samples().size(), 4000u);
    EXPECT_NEAR(clip.length(), 0.5, 1e-9);
    const auto peak = *std::max_element(clip.samples().begin(), clip.samples().end());
    EXPECT_NEAR(peak / 32767.0, 0.5, 0.01);
    EXPECT_EQ(test::dominantFrequency(toFloat(clip.samples(), 0, 4000), 8000, 100, 2000), 440);
}

TEST(AudioClipRecipe, ToneStartDurationAndEnvelopeShapeTheSound) {
    AudioClip clip;
    clip.m_sampleRate = 1000;
    clip.m_length = 1;
    AudioTone tone;
    tone.wave = "square";
    tone.frequency = 50;
    tone.amplitude = 1;
    tone.start = 0.25f;
    tone.duration = 0.5f;
    tone.release = 0.1f;
    clip.m_tones.push_back(tone);
    const auto& pcm = clip.samples();
    // Peak magnitude over the half-open range from..to, so neighbouring ranges share no sample.
    auto loudness = [&](std::size_t from, std::size_t to) {
        int m = 0;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(static_cast<int>(pcm[i])));
        return m;
    };
    // At 1000 Hz a sample lasts one millisecond: the tone covers samples 250 to 749, and its 0.1 s
    // release falls inside that span, not after it. The loud range stops at 600 to stay clear of
    // the fade.
    EXPECT_EQ(loudness(0, 250), 0);
    EXPECT_GT(loudness(300, 600), 30000);
    EXPECT_LT(loudness(740, 750), 32767 / 5); // fading out at the end
    EXPECT_EQ(loudness(750, 1000), 0);
}

TEST(AudioClipRecipe, NoiseIsTheSameForTheSameSeedAndDiffersForAnother) {
    auto make = [](int seed) {
        AudioClip clip;
        clip.m_sampleRate = 1000;
        clip.m_length = 0.2f;
        AudioTone t;
        t.wave = "noise";
        t.seed = seed;
        clip.m_tones.push_back(t);
        // The lambda returns a copy of the samples, so they outlive the local clip.
        return clip.samples();
    };
    EXPECT_EQ(make(4), make(4));
    EXPECT_NE(make(4), make(5));
}

TEST(AudioClipRecipe, MixedTonesAreClippedNotWrapped) {
    AudioClip clip;
    clip.m_sampleRate = 1000;
    clip.m_length = 0.1f;
    AudioTone t;
    t.wave = "square";
    t.frequency = 10;
    t.amplitude = 1;
    clip.m_tones = {t, t, t};
    // Three full-scale tones add up to 3 x 32767 = 98301. Wrapped to 16 bits that would be 32765,
    // also loud and positive, so only the exact maximum proves clipping.
    EXPECT_EQ(clip.samples()[1], 32767);
}

TEST(AudioClipRecipe, EveryGameRecipeLoadsAndMakesSound) {
    test::TestWorld world;
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELOX_TEST_CONTENT_DIR) + "/audio")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "audio/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        std::string error;
        auto clip = world.engine.scenes().content().asset<AudioClip>(file, error);
        ASSERT_TRUE(clip) << error;
        ASSERT_GT(clip->samples().size(), 100u);
        // Compared by magnitude, because the loudest sample may be a negative one.
        const auto loudest = std::max_element(clip->samples().begin(), clip->samples().end(),
                                              [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*loudest), 3000);
        ++count;
    }
    // Without a minimum, a directory with no recipes would pass with nothing checked.
    EXPECT_GE(count, 6);
}

} // namespace
} // namespace velox
