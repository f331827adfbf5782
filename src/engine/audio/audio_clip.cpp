/*
 * Turns a clip's recipe into mono 16-bit samples, or holds samples handed over in code. The first
 * samples() call runs synthesise(), which lets addTone() add each tone into one float mix and then
 * scales, limits and stores the result. m_ready marks the samples as made, so later changes to the
 * recipe fields no longer alter them; fromPcm() sets it at once, and the recipe is then never
 * used.
 */
#include "engine/audio/audio_clip.h"

#include "engine/data/describe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velox {

void AudioTone::describe(Describe& d) {
    d.field("wave", &AudioTone::wave);
    d.field("frequency", &AudioTone::frequency).range(0, 48000);
    d.field("frequencyEnd", &AudioTone::frequencyEnd).range(0, 48000);
    d.field("start", &AudioTone::start).range(0);
    d.field("duration", &AudioTone::duration).range(0);
    d.field("amplitude", &AudioTone::amplitude).range(0);
    d.field("harmonics", &AudioTone::harmonics);
    d.field("attack", &AudioTone::attack).range(0);
    d.field("release", &AudioTone::release).range(0);
    d.field("decay", &AudioTone::decay).range(0);
    d.field("smoothing", &AudioTone::smoothing).range(0, 1);
    d.field("seed", &AudioTone::seed);
}

void AudioClip::describe(Describe& d) {
    d.field("sampleRate", &AudioClip::m_sampleRate).range(8000, 96000);
    d.field("length", &AudioClip::m_length).range(0, 600);
    d.field("volume", &AudioClip::m_volume).range(0);
    d.field("tones", &AudioClip::m_tones);
}

// A rate of zero or below falls back to 22050, and the length is derived from the sample count:
// 11025 samples at 22050 hertz last 0.5 s.
std::shared_ptr<AudioClip> AudioClip::fromPcm(int sampleRate, std::vector<std::int16_t> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->m_sampleRate = sampleRate > 0 ? sampleRate : 22050;
    clip->m_length = static_cast<float>(samples.size()) / static_cast<float>(clip->m_sampleRate);
    clip->m_pcm = std::move(samples);
    clip->m_ready = true;
    return clip;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (!m_ready) synthesise();
    return m_pcm;
}

int AudioClip::rate() const { return m_sampleRate > 0 ? m_sampleRate : 22050; }

// Shared by length() and synthesise(), so the length reported before synthesis matches the samples
// made later. A negative length counts as 0, and a fraction of a sample is dropped.
std::size_t AudioClip::recipeSampleCount() const {
    return static_cast<std::size_t>(std::max(0.f, m_length) * static_cast<float>(rate()));
}

double AudioClip::length() const {
    // Known without synthesising (a headless run never does).
    return static_cast<double>(m_ready ? m_pcm.size() : recipeSampleCount()) / static_cast<double>(rate());
}

namespace {

/// One period of each waveform at phase p in [0, 1).
float waveAt(const std::string& wave, double p) {
    // Wraps the phase into one period, so callers may pass a running phase or a multiple of it. A
    // wave name not matched below gives a sine.
    p -= std::floor(p);
    if (wave == "square") return p < 0.5 ? 1.f : -1.f;
    if (wave == "saw") return static_cast<float>(2 * p - 1);
    if (wave == "triangle") return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    return static_cast<float>(std::sin(2 * std::numbers::pi * p));
}

void addTone(const AudioTone& tone, int rate, std::vector<float>& mix) {
    const auto total = static_cast<long long>(mix.size());
    const long long first = std::clamp(static_cast<long long>(std::llround(tone.start * rate)), 0LL, total);
    // A duration of 0 runs to the clip's end, and a longer one is cut there. In a 1 s clip at
    // 22050, a tone with start 0.5 and duration 0.75 begins at sample 11025 and is cut from 16538
    // samples to 11025.
    long long count = tone.duration > 0 ? static_cast<long long>(std::llround(tone.duration * rate)) : total - first;
    count = std::min(count, total - first);
    if (count <= 0) return;
    const double f0 = tone.frequency;
    const double f1 = tone.frequencyEnd > 0 ? tone.frequencyEnd : tone.frequency;
    const double seconds = static_cast<double>(count) / rate;
    const bool noise = tone.wave == "noise";
    // Kept below 1 because at exactly 1 the filter step would be 0 and the noise would stay
    // silent.
    const float smooth = std::clamp(tone.smoothing, 0.f, 0.999f);
    std::uint32_t state = static_cast<std::uint32_t>(tone.seed) * 2654435761u + 12345u;
    float low = 0;
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        float value = 0;
        if (noise) {
            // The unsigned state wraps on overflow, so a given seed repeats the same noise.
            state = state * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly and map to -1 up to just below 1.
            const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
            low += (1.f - smooth) * (white - low);
            value = low;
        } else {
            value = waveAt(tone.wave, phase);
            // harmonics[0] is partial 2, hence the h + 2.
            for (std::size_t h = 0; h < tone.harmonics.size(); ++h)
                value += tone.harmonics[h] * waveAt(tone.wave, phase * static_cast<double>(h + 2));
            // The phase is summed step by step so that a sweep stays continuous. From 440 to 880
            // hertz, the step halfway through is 660 / rate.
            phase += (f0 + (f1 - f0) * (t / seconds)) / rate;
        }
        float envelope = 1;
        // Attack, release and decay multiply, so in a short tone the fades may overlap.
        if (tone.attack > 0 && t < tone.attack) envelope *= static_cast<float>(t / tone.attack);
        const double left = seconds - t;
        if (tone.release > 0 && left < tone.release) envelope *= static_cast<float>(left / tone.release);
        if (tone.decay > 0) envelope *= static_cast<float>(std::exp(-tone.decay * t));
        mix[static_cast<std::size_t>(first + i)] += tone.amplitude * envelope * value;
    }
}

} // namespace

void AudioClip::synthesise() const {
    m_ready = true;
    const std::size_t count = recipeSampleCount();
    std::vector<float> mix(count, 0.f);
    for (const AudioTone& tone : m_tones) addTone(tone, rate(), mix);
    m_pcm.resize(count);
    // Overlapping tones can sum past full scale. Limiting before the conversion flattens them
    // instead of overflowing 16 bits: 1.5 becomes 1 and is stored as 32767.
    for (std::size_t i = 0; i < count; ++i)
        m_pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * m_volume, -1.f, 1.f) * 32767.f));
}

} // namespace velox
