/*
 * Checks link opening, quitting, resolution, quality levels and loading priority on an application
 * built without a window, so a resize shows in the engine's screen size. Links go to a replaceable
 * launcher that records the argument list instead of starting a program; only the link opener test
 * spawns real processes. Refusals and failed starts are also looked for in the world's captured
 * log.
 */
#include "engine/services/application.h"
#include "engine/services/link_opener.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() : app(world.engine, nullptr) {
        // Returning true tells the application that the program started.
        app.setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // Declared before the application, which is built on this world's engine and must be destroyed
    // first.
    test::TestWorld world;
    Application app;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(ApplicationTest, OnlyHttpAndHttpsLinksAreOpenedAndTheUrlIsOneArgument) {
    struct Case { const char* url; bool opens; };
    // The scheme matches in either case and a host must follow it. Spaces and line breaks are
    // refused, as is "--help", which a program could take for an option.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c&d=e;f", true},
        {"https://example.org/$(reboot)`id`;x", true}, // odd but harmless: never reaches a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\nrm -rf", false},
        {"", false},
        {"example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Without clearing both records, an earlier launch or refusal could satisfy a later case.
        launched.clear();
        world.logLines.clear();
        EXPECT_EQ(app.openLink(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u);
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_TRUE(world.logged("refused to open link"));
        }
    }
}

TEST_F(ApplicationTest, AnOpenerThatCannotStartIsReportedAsFailure) {
    app.setLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(app.openLink("https://example.org"));
    EXPECT_TRUE(world.logged("could not start xdg-open"));
}

TEST(LinkOpener, SpawnsWithoutAShellAndReportsAMissingProgram) {
    // "true" runs and exits; the argument would be a syntax error if a shell saw it.
    std::vector<int> children;
    const int pid = spawnDetached({"true", "'; exit 3"});
    ASSERT_GT(pid, 0);
    children.push_back(pid);
    // A program that cannot be started is reported to the caller at once, not as a child that
    // exits later.
    EXPECT_EQ(spawnDetached({"velox-no-such-program-here"}), -1);
    // The child ends in its own time, so poll up to 200 times with 5 ms between, about one second
    // in all, until its id is taken off the list.
    for (int i = 0; i < 200 && !children.empty(); ++i) {
        reapChildren(children);
        if (!children.empty()) usleep(5000);
    }
    EXPECT_TRUE(children.empty());
}

TEST_F(ApplicationTest, QuitEndsTheGameWithTheExitCode) {
    app.quit(3);
    EXPECT_TRUE(world.engine.quitRequested());
    EXPECT_EQ(world.engine.exitCode(), 3);
}

TEST_F(ApplicationTest, HeadlessResolutionsAreASmallFixedListAndChangingOneResizesTheScreen) {
    const auto modes = app.resolutions();
    ASSERT_GE(modes.size(), 3u);
    // Strictly increasing pixel counts also rule out duplicate modes.
    for (std::size_t i = 1; i < modes.size(); ++i) EXPECT_LT(modes[i - 1].width * modes[i - 1].height, modes[i].width * modes[i].height);
    EXPECT_EQ(app.currentResolution().width, 1920);
    ASSERT_TRUE(app.setResolution(1280, 720, true));
    EXPECT_EQ(world.engine.screenSize(), glm::ivec2(1280, 720));
    EXPECT_EQ(app.currentResolution().height, 720);
    EXPECT_TRUE(app.isFullScreen());
    // A zero width is refused and the earlier size stays in force.
    EXPECT_FALSE(app.setResolution(0, 720, false));
    EXPECT_EQ(world.engine.screenSize(), glm::ivec2(1280, 720));
}

TEST_F(ApplicationTest, QualityLevelsAreNamedAndTheCurrentOneIsKept) {
    EXPECT_EQ(app.qualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(app.qualityLevel(), 2);
    app.setQualityLevel(0);
    EXPECT_EQ(app.qualityLevel(), 0);
    EXPECT_FALSE(app.quality().fog);
    EXPECT_TRUE(app.quality().blobShadows);
    EXPECT_EQ(app.quality().shadowMapSize, 0);
    // Out of range levels are clamped: 9 becomes the last index, 2, and -1 becomes 0.
    app.setQualityLevel(9);
    EXPECT_EQ(app.qualityLevel(), 2);
    app.setQualityLevel(-1);
    EXPECT_EQ(app.qualityLevel(), 0);
}

TEST_F(ApplicationTest, CheapQualityChangesWaitForAnExpensiveOneToChangeMultisampling) {
    app.setQualityLevel(0, true);
    EXPECT_EQ(app.quality().msaaSamples, 0);
    // With false, the cheap settings such as fog change at once but the sample count stays at 0.
    // Asking for the same level again with true must still apply it.
    app.setQualityLevel(2, false);
    EXPECT_TRUE(app.quality().fog);
    EXPECT_EQ(app.quality().msaaSamples, 0);
    app.setQualityLevel(2, true);
    EXPECT_EQ(app.quality().msaaSamples, app.qualityLevels()[2].msaaSamples);
}

TEST_F(ApplicationTest, BackgroundLoadingPriorityIsStored) {
    EXPECT_EQ(app.backgroundLoadingPriority(), ThreadPriority::Normal);
    app.setBackgroundLoadingPriority(ThreadPriority::BelowNormal);
    EXPECT_EQ(app.backgroundLoadingPriority(), ThreadPriority::BelowNormal);
}

} // namespace
} // namespace velox
