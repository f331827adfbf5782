// Track-side props: each template shows its prop from the props model, standing on the
// ground at the template's origin, so a designer places one by its foot.

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velox::test {
namespace {

TEST(PropTemplates, EachShowsItsPropStandingOnItsOrigin) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    ContentLibrary& content = world.engine.scenes().content();
    content.setRoot(VELOX_TEST_CONTENT_DIR);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELOX_TEST_CONTENT_DIR) + "/templates/props")) {
        const std::string file = "templates/props/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        std::string error;
        const Object* prop = content.loadTemplate(file, error);
        ASSERT_NE(prop, nullptr) << error;
        const auto* renderer = prop->getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->mesh(), nullptr);
        EXPECT_NEAR(renderer->mesh()->boundsMin().y, 0.f, 0.01f) << "on the ground";
        EXPECT_GT(renderer->mesh()->boundsMax().y, 0.3f);
        const glm::vec3 centre = (renderer->mesh()->boundsMin() + renderer->mesh()->boundsMax()) * 0.5f;
        EXPECT_LT(std::abs(centre.x) + std::abs(centre.z), 0.1f) << "centred on its origin";
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

} // namespace
} // namespace velox::test
