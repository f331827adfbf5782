// The window's command line: options parse as documented, and what happens without a
// display.
#include "app/app_options.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
} // namespace velox
