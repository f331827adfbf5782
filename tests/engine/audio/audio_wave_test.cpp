// What OpenAL really plays, heard through its wave writer: the test runs its second
// half in a child copy of the test program, because OpenAL Soft reads its driver
// settings once per process.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "support/test_world.h"
#include "tone_analysis.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

// The process environment of POSIX, declared by hand here; the parent test copies it for its
// child.
extern char** environ;

namespace velox {
namespace {

// Played at the pitch below, this tone should be heard at 440 * 1.5 = 660 Hz.
constexpr double kToneHz = 440;
constexpr float kPitch = 1.5f;

// Makes a mono sine with its peak at 12000, well inside the 16-bit range. Two seconds at 44100
// give 88200 samples.
std::shared_ptr<AudioClip> sineClip(int rate, double seconds, double hz) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::fromPcm(rate, std::move(pcm));
}

/// The first channel of a RIFF wave file as floats (16-bit or 32-bit float samples).
bool readWave(const std::string& path, std::vector<float>& out, int& rate) {
    // Walks the chunks from byte 12, just after the RIFF header, taking the layout from "fmt " and
    // returning at the first "data" chunk. A file without sample data, or in another sample
    // format, gives false.
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    int channels = 0, bits = 0, format = 0;
    std::size_t pos = 12;
    // memcpy is used because a field may lie at an unaligned offset. The bytes are taken in host
    // order, which matches RIFF on little-endian machines.
    auto u16 = [&](std::size_t p) { std::uint16_t v; std::memcpy(&v, &bytes[p], 2); return v; };
    auto u32 = [&](std::size_t p) { std::uint32_t v; std::memcpy(&v, &bytes[p], 4); return v; };
    while (pos + 8 <= bytes.size()) {
        const std::string id(&bytes[pos], 4);
        std::size_t size = u32(pos + 4);
        const std::size_t body = pos + 8;
        if (id == "fmt ") {
            format = u16(body);
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE) format = u16(body + 24); // extensible: the sub-format
        } else if (id == "data") {
            // The format chunk has to come first, since the samples can't be split into channels
            // without it.
            if (channels == 0) return false;
            // A size field that claims more than the file holds is cut down to the bytes present.
            size = std::min(size, bytes.size() - body);
            // One sample for each channel: 16-bit stereo gives 4 bytes. Stepping by this and
            // reading at its start picks out the first channel.
            const std::size_t frame = static_cast<std::size_t>(channels * bits / 8);
            for (std::size_t p = body; p + frame <= body + size; p += frame) {
                if (format == 3 && bits == 32) {
                    float f;
                    std::memcpy(&f, &bytes[p], 4);
                    out.push_back(f);
                } else if (format == 1 && bits == 16) {
                    out.push_back(static_cast<std::int16_t>(u16(p)) / 32768.f);
                } else {
                    return false;
                }
            }
            return true;
        }
        // Chunks are padded to an even length, so a 5-byte body is followed by one filler byte.
        pos = body + size + (size & 1);
    }
    return false;
}

// The playing half. The variable is set by the parent test below, so an ordinary run of the
// program skips this one.
TEST(AudioWave, ChildPlaysToneAtPitch) {
    if (!std::getenv("VELOX_WAVE_CHILD")) GTEST_SKIP() << "runs only inside AudioWave.PitchRaisesTheHeardFrequency";
    test::TestWorld world;
    std::string error;
    auto backend = OpenAlBackend::open(error);
    ASSERT_TRUE(backend) << error;
    world.engine.setService(std::make_unique<AudioService>(world.engine, std::move(backend)));
    auto& source = world.create("Speaker").addComponent<AudioSource>();
    // At pitch 1.5 the two seconds last about 1.33 s, so the tone outlasts the 0.8 s of stepping.
    source.setClip(sineClip(44100, 2.0, kToneHz));
    source.setPitch(kPitch);
    source.play();
    for (int i = 0; i < 40; ++i) { // 0.8 s of real time: the wave writer runs in real time
        world.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(source.isPlaying());
}

// The listening half: it writes an OpenAL Soft configuration, starts this same program on the
// child test, waits for it and measures the wave file it left.
TEST(AudioWave, PitchRaisesTheHeardFrequency) {
    // The process id keeps test runs that overlap out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("velox_wave_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "heard.wav").string();
    const std::string conf = (dir / "alsoft.conf").string();
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav << "\n";

    std::vector<std::string> env = {"VELOX_WAVE_CHILD=1", "ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf};
    // Inherited ALSOFT_ settings are dropped so that they can't compete with the ones set above.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
    // These pointers refer to the strings in env, which must not change until the spawn.
    // posix_spawn needs the closing null.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=AudioWave.ChildPlaysToneAtPitch";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    // Waiting for the child's exit also means the wave file is no longer being written when it is
    // read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";

    std::vector<float> heard;
    int rate = 0;
    ASSERT_TRUE(readWave(wav, heard, rate)) << wav;
    ASSERT_GT(rate, 0);
    // Skip the first tenth of a second (device start) and measure a quarter second.
    const auto from = static_cast<std::size_t>(rate / 10);
    ASSERT_GT(heard.size(), from + static_cast<std::size_t>(rate / 4)) << "too little was written";
    // At 44100 samples per second this takes 11025 samples starting at 4410.
    std::vector<float> window(heard.begin() + static_cast<long>(from), heard.begin() + static_cast<long>(from + rate / 4));
    // The searched range holds both 440 and 660 Hz, so a tone whose pitch was not applied would be
    // found and fail the check.
    const double hz = test::dominantFrequency(window, rate, 200, 1500, 2);
    // Three percent of 660 Hz allows about 20 Hz either way.
    EXPECT_NEAR(hz, kToneHz * kPitch, kToneHz * kPitch * 0.03);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace velox
