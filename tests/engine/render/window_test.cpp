// The window on a real (virtual) display: the test re-runs itself under xvfb-run, since
// the test program normally has no display. Skipped when xvfb-run is absent.
#include "../../e2e/run_process.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/image_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/services/application.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velox {
namespace {

bool insideXvfb() { return std::getenv("VELOX_XVFB_CHILD") != nullptr; }

TEST(WindowOnDisplay, Child) {
    if (!insideXvfb()) GTEST_SKIP() << "runs only inside WindowOnDisplay.OpensResizesAndDraws";
    test::TestWorld world;
    auto& window = world.engine.setService(std::make_unique<Window>(world.engine));
    WindowOptions options;
    options.width = 640;
    options.height = 400;
    ASSERT_EQ(window.open(options), "");
    EXPECT_EQ(world.engine.screenSize(), glm::ivec2(640, 400));

    // Modes come smallest first; the application sees the same list.
    auto& app = world.engine.setService(std::make_unique<Application>(world.engine, &window));
    const auto modes = app.resolutions();
    ASSERT_FALSE(modes.empty());
    for (std::size_t i = 1; i < modes.size(); ++i) EXPECT_LE(modes[i - 1].width, modes[i].width);

    // A windowed resize reaches the engine's screen size, and events reach the sink.
    int events = 0;
    window.setEventSink([&](const void* e) { events += e != nullptr; });
    ASSERT_TRUE(app.setResolution(800, 500, false));
    world.stepFrames(3);
    EXPECT_EQ(world.engine.screenSize(), glm::ivec2(800, 500));
    EXPECT_EQ(app.currentResolution().width, 800);
    EXPECT_GT(events, 0);

    // A frame drawn into it comes back in a screenshot at the new size.
    std::string error;
    auto backend = makeGlRenderBackend(world.engine, window, error);
    ASSERT_TRUE(backend) << error;
    auto& renderer = world.engine.setService(std::make_unique<Renderer>(world.engine, std::move(backend)));
    auto& cam = world.create("Cam").addComponent<Camera>();
    cam.setBackgroundColour({0, 0, 1, 1});
    const std::string shot = std::getenv("VELOX_XVFB_CHILD");
    renderer.requestScreenshot(shot);
    world.stepFrames(1);
    ASSERT_EQ(renderer.screenshotState(), Renderer::ScreenshotState::Written) << renderer.screenshotError();
    PixelImage image;
    ASSERT_TRUE(readImage(shot, image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 500);
    EXPECT_EQ(image.pixel(400, 250), 0x0000FFFFu);

    // A yellow square turned on its corner. Low and Medium draw without multisampling;
    // Medium alone leaves colours between the two along its slanted sides (smoothed), and
    // keeps flat colour exactly as drawn.
    auto& square = world.create("Square");
    square.transform().setPosition({0, 0, 5});
    square.transform().setEulerAngles({0, 0, 45});
    auto& mesh = square.addComponent<MeshRenderer>();
    mesh.setMesh(procedural::box({2, 2, 0.1f}));
    mesh.setColour({1, 1, 0, 1});
    mesh.setUnlit(true);
    for (const int level : {0, 1}) {
        SCOPED_TRACE(app.qualityLevels()[static_cast<std::size_t>(level)].name);
        app.setQualityLevel(level, true);
        ASSERT_EQ(app.quality().msaaSamples, 0);
        renderer.requestScreenshot(shot);
        world.stepFrames(1);
        ASSERT_EQ(renderer.screenshotState(), Renderer::ScreenshotState::Written) << renderer.screenshotError();
        ASSERT_TRUE(readImage(shot, image));
        EXPECT_EQ(image.pixel(400, 250), 0xFFFF00FFu) << "inside the square";
        EXPECT_EQ(image.pixel(20, 20), 0x0000FFFFu) << "far from it";
        int between = 0;
        for (int y = 0; y < image.height; ++y) {
            const std::uint32_t p = image.pixel(image.width / 2 - 60, y);
            between += p != 0xFFFF00FFu && p != 0x0000FFFFu;
        }
        if (level == 1) {
            EXPECT_GE(between, 2) << "both slanted sides blended";
        } else {
            EXPECT_EQ(between, 0);
        }
    }
}

TEST(WindowOnDisplay, OpensResizesAndDraws) {
    if (insideXvfb()) GTEST_SKIP();
    if (!test::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): the window is not tested";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string shot = (std::filesystem::temp_directory_path() / ("velox_window_" + std::to_string(::getpid()) + ".png")).string();
    const auto run = test::runProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", self, "--gtest_filter=WindowOnDisplay.Child"}, {},
                                      {"VELOX_XVFB_CHILD=" + shot, "ALSOFT_DRIVERS=null", test::kNoDriverLeakReports});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    std::filesystem::remove(shot);
}

} // namespace
} // namespace velox
