/*
 * Checks what the headless renderer still does and what it leaves out, using a small test world
 * with no window. The fixture installs the renderer as an engine service, so stepping the world
 * drives it, and each test then reads the draw list, the screenshot state or a freshly gathered
 * frame. Gathering is checked against changes to the scene, such as objects switched off or
 * destroyed between frames.
 */
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/services/application.h"
#include "engine/ui/gui.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox {

// Adds one label per call and counts the calls, so a test can tell a draw list rebuilt for each
// frame from one that keeps growing.
class LabelBehaviour : public Behaviour {
    VELOX_COMPONENT(LabelBehaviour)
public:
    int calls = 0;
    void onGui(Gui& gui) override {
        ++calls;
        gui.label({10, 10, 200, 30}, "Lap 1", 18);
    }
};
void LabelBehaviour::describe(Describe&) {}

namespace {

class NullRendererTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so `world` must stay declared above `renderer`: this
    // initialiser already uses its engine.
    NullRendererTest() : renderer(&world.engine.setService(Renderer::makeNull(world.engine))) {}
    test::TestWorld world;
    Renderer* renderer;
};

TEST_F(NullRendererTest, RunsTheImmediateGuiButNotTheOverlays) {
    auto& label = world.create("Hud").addComponent<LabelBehaviour>();
    int overlays = 0;
    renderer->addOverlaySource([&](UiDrawList&) { ++overlays; });
    world.stepFrames(3);
    EXPECT_TRUE(renderer->isNull());
    EXPECT_EQ(label.calls, 3); // every frame from its first one on
    // Three frames each added a label, yet one item remains: the list holds the last frame alone.
    ASSERT_EQ(renderer->drawList().items.size(), 1u);
    EXPECT_EQ(renderer->drawList().items[0].text.text, "Lap 1");
    EXPECT_EQ(overlays, 0);
}

TEST_F(NullRendererTest, AScreenshotFailsWithAReason) {
    renderer->requestScreenshot("/tmp/never.png");
    world.stepFrames(1);
    EXPECT_EQ(renderer->screenshotState(), Renderer::ScreenshotState::Failed);
    EXPECT_NE(renderer->screenshotError().find("headless"), std::string::npos);
}

TEST_F(NullRendererTest, GathersLiveCamerasByDepthAndDropsThoseThatLeave) {
    auto& back = world.create("Back").addComponent<Camera>();
    auto& front = world.create("Front").addComponent<Camera>();
    // The depths run against the order of creation, so a list left in creation order would put
    // `back` first and fail.
    back.setDepth(5);
    front.setDepth(-1);
    Object& box = world.create("Box");
    box.addComponent<MeshRenderer>();
    world.create("Sun").addComponent<Light>();
    world.stepFrames(1);
    RenderFrame frame = renderer->gatherFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0], &front);
    EXPECT_EQ(frame.meshes.size(), 1u);
    EXPECT_NE(frame.light, nullptr);

    box.setActive(false);
    world.scene().destroy(front.object());
    world.stepFrames(1);
    // The earlier frame still points at the destroyed camera, so it is replaced before anything is
    // read from it.
    frame = renderer->gatherFrame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0], &back);
    EXPECT_TRUE(frame.meshes.empty());
}

TEST_F(NullRendererTest, TheFrameCarriesTheChosenQualityLevel) {
    auto& app = world.engine.setService(std::make_unique<Application>(world.engine, nullptr));
    app.setQualityLevel(0);
    EXPECT_FALSE(renderer->gatherFrame().quality.fog);
    app.setQualityLevel(2);
    EXPECT_TRUE(renderer->gatherFrame().quality.fog);
    // With no window to ask, the frame still reports a usable screen size.
    EXPECT_EQ(renderer->gatherFrame().screen, glm::ivec2(1920, 1080));
}

} // namespace
} // namespace velox
