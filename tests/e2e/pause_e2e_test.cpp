// A race in the real binary, paused and resumed through the keyboard and a pad: the
// pause page opens, the race holds, and it carries on with the car at the speed it had.

#include "e2e/run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace velox::test {
namespace {

/// The speeds of player 1's car that the log gives when the race pauses and resumes (a
/// race keeps its diagnostic lines in the log file of its data folder).
void expectSameSpeedBothWays(const ProcessResult& r, const std::filesystem::path& dataDir) {
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dataDir / "velox.log");
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    const std::regex line("race (paused|resumed), player 1 at ([0-9.]+) m/s");
    std::vector<std::string> events, speeds;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        events.push_back((*it)[1]);
        speeds.push_back((*it)[2]);
    }
    ASSERT_EQ(events, (std::vector<std::string>{"paused", "resumed"})) << r.output << log;
    EXPECT_GT(std::stof(speeds[0]), 5.f) << "the car was under way";
    EXPECT_EQ(speeds[1], speeds[0]) << "the same speed after two seconds of pause, the accelerator held";
}

struct PauseRun {
    const char* what;
    std::string pauseAndResume; // script lines after the car is under way
};

class PauseInARace : public ::testing::TestWithParam<PauseRun> {};

TEST_P(PauseInARace, ResumesWithTheCarAtItsSpeed) {
    ScratchDir scratch{"velox-pause"};
    const auto dir = scratch.path();
    // The countdown takes three seconds; then the accelerator stays down to the end.
    std::ofstream(dir / "run.vxs") << "at frame 5 pad connect \"Script Pad\"\n"
                                      "at frame 160 key down UpArrow\n"
                                   << GetParam().pauseAndResume;
    expectSameSpeedBothWays(runProcess({VELOX_TEST_BINARY, "race", "--headless", "--mode", "TimeTrial", "--frames", "600",
                                        "--data-dir", (dir / "data").string(), "--script", (dir / "run.vxs").string()},
                                       {"DISPLAY", "WAYLAND_DISPLAY", "ALSOFT_DRIVERS"}),
                            dir / "data");
}

// The same in a window, in real time, under a virtual display.
TEST(PauseInAWindow, POpensThePausePageAndEscapeCarriesOn) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    ScratchDir scratch{"velox-pause-window"};
    const auto dir = scratch.path();
    std::ofstream(dir / "run.vxs") << "at 3.3s key down UpArrow\n"
                                      "at 5s key press P\n"
                                      "at 6.5s key press Escape\n"
                                      "at 7s quit 0\n";
    expectSameSpeedBothWays(runProcess({"xvfb-run", "-a", "-s", "-screen 0 640x360x24", VELOX_TEST_BINARY, "race", "--mode",
                                        "TimeTrial", "--resolution", "640x360", "--data-dir", (dir / "data").string(),
                                        "--script", (dir / "run.vxs").string()},
                                       {}, {"ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy", kNoDriverLeakReports}),
                            dir / "data");
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndPad, PauseInARace,
    ::testing::Values(PauseRun{"P, then Escape", "at frame 350 key press P\nat frame 450 key press Escape\n"},
                      // Start opens the page on its sound control: up to resume, then the pad's A.
                      PauseRun{"Start, then A on resume", "at frame 350 pad 1 button 9 press\n"
                                                          "at frame 420 pad 1 button 0 press\n"
                                                          "at frame 450 pad 1 button 16 press\n"}),
    [](const auto& info) { return info.index == 0 ? std::string("Keyboard") : std::string("Pad"); });

} // namespace
} // namespace velox::test
