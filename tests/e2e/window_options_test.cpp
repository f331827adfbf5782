// The window's command line: options parse as documented, and what happens without a
// display.
#include "app/app_options.h"
#include "engine/render/image_file.h"
#include "support/scratch_dir.h"
#include "run_process.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velox {
namespace {

TEST(WindowOptions, ParseAsDocumented) {
    struct Case {
        std::vector<std::string> args;
        std::string error; // "" when accepted; else a fragment of the message
    };
    const Case cases[] = {
        {{"--fullscreen"}, ""},
        {{"--fullscreen", "--windowed"}, ""},
        {{"--resolution", "1280x720"}, ""},
        {{"--resolution=800X600"}, ""},
        {{"--resolution", "1280"}, "WIDTHxHEIGHT"},
        {{"--resolution", "x720"}, "WIDTHxHEIGHT"},
        {{"--resolution", "1280x720x3"}, "WIDTHxHEIGHT"},
        {{"--resolution", "10x10"}, "WIDTHxHEIGHT"},
        {{"--resolution"}, "needs a value"},
        {{"--screenshot", "a.png", "--after", "1.5"}, ""},
        {{"--screenshot", "a.png"}, ""},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after"},
        {{"--screenshot", "a.png", "--after", "soon"}, "--after"},
        {{"--after", "2"}, "goes with --screenshot"},
        {{"--screenshot", "a.png", "--headless"}, "needs a window"},
        {{"--screenshot="}, "needs a file name"},
        {{"--fps"}, ""},
        {{"--quality", "Medium"}, ""},
        {{"--quality", "Ultra"}, "Low, Medium or High"},
        {{"--quality"}, "needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        AppOptions o;
        const std::string error = parseAppOptions(c.args, o);
        if (c.error.empty()) EXPECT_EQ(error, "");
        else EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    AppOptions o;
    ASSERT_EQ(parseAppOptions({"--fullscreen", "--resolution", "1920x1080", "--screenshot", "s.png", "--after", "2.5", "--fps"}, o), "");
    EXPECT_TRUE(o.fullScreen);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
    EXPECT_TRUE(o.showFps);
    EXPECT_EQ(o.quality, -1) << "the platform's level unless asked";
    ASSERT_EQ(parseAppOptions({"--quality", "Low"}, o), "");
    EXPECT_EQ(o.quality, 0);
    AppOptions last;
    ASSERT_EQ(parseAppOptions({"--fullscreen", "--windowed"}, last), "");
    EXPECT_FALSE(last.fullScreen);
}

class WithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = (std::filesystem::temp_directory_path() / ("velox_nodisplay_" + std::to_string(::getpid()))).string();
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    test::ProcessResult run(std::vector<std::string> args) {
        args.insert(args.begin(), {VELOX_TEST_BINARY, "--data-dir", dataDir});
        return test::runProcess(args, {"DISPLAY", "WAYLAND_DISPLAY"}, {"ALSOFT_DRIVERS=null"});
    }
    std::string dataDir;
};

TEST_F(WithoutDisplay, PlayingSaysSoAndShowsTheHeadlessCommand) {
    const auto r = run({});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(WithoutDisplay, HeadlessRunsTheFirstSceneWithoutAudioDevice) {
    const auto r = run({"--headless", "--frames", "120"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("audio"), std::string::npos) << "headless runs must not look for an audio device:\n" << r.output;
}

// Full screen on a display that is not the default window size, at the desktop's size or
// through a mode change to a size the display lacks: the race fills the whole screen
// from its first frames (no black band beyond a window-sized corner).
TEST(FullScreen, FillsADisplayOfAnotherSize) {
    if (!test::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    const std::vector<std::string> ways[] = {{"--fullscreen"}, {"--fullscreen", "--resolution", "1280x720"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(testing::PrintToString(way));
        test::ScratchDir dir("velox-fullscreen");
        const std::string shot = (dir.path() / "shot.png").string();
        std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 1600x900x24", VELOX_TEST_BINARY, "race", "--data-dir",
                                         (dir.path() / "data").string(), "--screenshot", shot, "--after", "0.2"};
        argv.insert(argv.end(), way.begin(), way.end());
        const auto run = test::runProcess(argv, {}, {"ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy", test::kNoDriverLeakReports});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        PixelImage image;
        ASSERT_TRUE(readImage(shot, image));
        ASSERT_EQ(image.width, 1600);
        ASSERT_EQ(image.height, 900);
        // The corners away from the bottom left, where a window-sized picture would end.
        for (auto [x, y] : {std::pair{1590, 10}, {1590, 890}, {10, 10}, {800, 20}}) {
            const std::uint32_t rgb = image.pixel(x, y) >> 8;
            EXPECT_NE(rgb, 0u) << "black at " << x << "," << y << ": the picture does not fill the screen";
        }
    }
}

// The screen size chosen on the settings page opens the next run's window; a size given
// on the command line is for that run only and leaves the kept one alone.
TEST(KeptScreenSettings, OpenTheNextRunUnlessTheCommandLineSaysOtherwise) {
    if (!test::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::ScratchDir dir("velox-kept-screen");
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    const std::string kept = R"({"qualityLevel": 0, "width": 640, "height": 360, "fullScreen": false})";
    std::ofstream(data / "settings.json") << kept;
    auto shoot = [&](std::vector<std::string> extra) {
        const std::string shot = (dir.path() / "shot.png").string();
        std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 1600x900x24", VELOX_TEST_BINARY, "--data-dir", data.string(),
                                         "--screenshot", shot};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const auto run = test::runProcess(argv, {}, {"ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy", test::kNoDriverLeakReports});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        PixelImage image;
        EXPECT_TRUE(readImage(shot, image)) << run.output;
        return glm::ivec2(image.width, image.height);
    };
    EXPECT_EQ(shoot({}), glm::ivec2(640, 360));
    EXPECT_EQ(shoot({"--resolution", "800x600"}), glm::ivec2(800, 600));
    std::ifstream in(data / "settings.json");
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, kept) << "a command-line size is never kept";
}

// The player drags the window to a new size, minimises it and brings it back during a
// two-player race. The game's time stands still while the window is away (the race
// neither goes on unseen nor jumps on return), and the picture after it is the new
// size, both players' views filled.
TEST(WindowDuringARace, ResizedMinimisedAndRestoredTheRaceWaitsAndThePictureFollows) {
    if (!test::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    test::ScratchDir dir("velox-window-race");
    const std::filesystem::path data = dir.path() / "data";
    const std::string shot = (dir.path() / "shot.png").string();
    std::ofstream(dir.path() / "window.vxs") << "at 1s window size 800 600\n"
                                                "at 1.5s key down UpArrow     # player 1 holds the throttle...\n"
                                                "at 2s window minimise\n"
                                                "at 3s key up UpArrow         # ...and lets go while the window is away\n"
                                                "at 4s window restore\n";
    const auto run = test::runProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", VELOX_TEST_BINARY, "race", "--players", "2",
                                       "--data-dir", data.string(), "--script", (dir.path() / "window.vxs").string(), "--screenshot",
                                       shot, "--after", "3"},
                                      {}, {"ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy", test::kNoDriverLeakReports});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::ifstream in(data / "velox.log");
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    double waitsAt = -1, goesOnFrom = -2, away = 0;
    const auto waits = log.find("the game waits at ");
    const auto back = log.find("the window is back after ");
    ASSERT_NE(waits, std::string::npos) << log;
    ASSERT_NE(back, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + waits, "the game waits at %lf", &waitsAt), 1);
    ASSERT_EQ(std::sscanf(log.c_str() + back, "the window is back after %lf s: the game goes on from %lf", &away, &goesOnFrom), 2) << log;
    EXPECT_GE(waitsAt, 1.0) << "minimised two seconds into the script, after the start";
    EXPECT_DOUBLE_EQ(goesOnFrom, waitsAt) << "no game time passed while the window was away";
    EXPECT_GE(away, 1.5) << "the window was away for two seconds";

    PixelImage image;
    ASSERT_TRUE(readImage(shot, image)) << run.output;
    ASSERT_EQ(image.width, 800) << "the picture follows the window's new size";
    ASSERT_EQ(image.height, 600);
    // Every corner of the screen, and the middle of each half of it, shows the race:
    // no black band where the old, larger viewports would have ended.
    for (auto [x, y] : {std::pair{10, 10}, {790, 10}, {10, 590}, {790, 590}, {200, 300}, {600, 300}, {400, 150}, {400, 450}}) {
        const std::uint32_t rgb = image.pixel(x, y) >> 8;
        EXPECT_NE(rgb, 0u) << "black at " << x << "," << y;
    }
}

} // namespace
} // namespace velox
