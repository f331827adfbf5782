// The sample scene loads from its data file and runs headless: the same state a window
// would show, without one.
#include "engine/audio/audio_listener.h"
#include "engine/data/content_library.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox {
namespace {

TEST(SampleScene, LoadsAndRunsWithTheNullRenderer) {
    test::TestWorld world;
    // The scene is named by a path relative to the content root, so the root has to be set before
    // the load.
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    auto& renderer = world.engine.setService(Renderer::makeNull(world.engine));
    // The load returns its error as text, and an empty text means success; comparing with ""
    // prints the reason when it fails.
    ASSERT_EQ(world.engine.scenes().loadFileNow("scenes/sample.json"), "");

    Object* runner = world.engine.find("Yellow Runner");
    ASSERT_NE(runner, nullptr);
    const glm::vec3 start = runner->transform().position();
    world.runFor(0.5);
    // More than 0.5 m in 0.5 s, so an average above 1 m/s: too much to be mere settling into
    // place.
    EXPECT_GT(glm::distance(runner->transform().position(), start), 0.5f); // it moves

    const RenderFrame frame = renderer.gatherFrame();
    // Stops the test here if there is no camera, because the next line takes the first one.
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_NE(frame.cameras[0]->object().getComponent<AudioListener>(), nullptr);
    EXPECT_NE(frame.light, nullptr);
    EXPECT_NE(frame.environment, nullptr);
    EXPECT_GE(frame.meshes.size(), 5u);
    for (const MeshRenderer* m : frame.meshes) {
        SCOPED_TRACE(m->object().name());
        ASSERT_NE(m->mesh(), nullptr);
        EXPECT_FALSE(m->mesh()->indices.empty());
    }
    ASSERT_EQ(frame.emitters.size(), 1u);
    EXPECT_TRUE(frame.emitters[0]->isPlaying());
    EXPECT_FALSE(frame.emitters[0]->particles().empty());

    ASSERT_EQ(renderer.drawList().items.size(), 1u);
    // The colour markup reaches the draw list still as text, not yet stripped or turned into
    // styled runs.
    EXPECT_NE(renderer.drawList().items[0].text.text.find("<color="), std::string::npos);
}

} // namespace
} // namespace velox
