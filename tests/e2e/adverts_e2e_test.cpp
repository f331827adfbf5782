// The game's own advert in a window: opening the settings page from the hub shows one,
// Return closes it and the page is left as it was; --no-adverts shows none.
#include "run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velox::test {
namespace {

TEST(AdvertsInAWindow, TheSettingsPageShowsOneUnlessAdvertsAreOff) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    // Accept on the consent page, then down twice from Solo to Settings; Return opens it,
    // the next Return closes the advert.
    const std::string script = "at 0.5s key press Return\n"
                               "at 3.5s key press DownArrow\n"
                               "at 3.8s key press DownArrow\n"
                               "at 4.1s key press Return\n"
                               "at 5.0s key press Return\n"
                               "at 5.5s quit\n";
    struct Case {
        std::vector<std::string> extra;
        bool advert;
    };
    const Case cases[] = {{{}, true}, {{"--no-adverts"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advert ? "adverts on" : "--no-adverts");
        ScratchDir dir("velox-adverts-window");
        std::ofstream(dir.path() / "play.vxs") << script;
        std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", VELOX_TEST_BINARY, "--data-dir",
                                         (dir.path() / "data").string(), "--script", (dir.path() / "play.vxs").string()};
        argv.insert(argv.end(), c.extra.begin(), c.extra.end());
        const auto run = runProcess(argv, {"VELOX_NO_ADVERTS"}, {"ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy", kNoDriverLeakReports});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_NE(run.output.find("scene 'MainMenu' is running"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("advert shown") != std::string::npos, c.advert) << run.output;
    }
}

} // namespace
} // namespace velox::test
