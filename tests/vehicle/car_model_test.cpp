// Cars show their models by node name: every part a car template names must be in its
// model, in the place the template puts it, with the left wheels turned so that the
// car's wheel spin rolls all four the same way.

#include "support/scratch_dir.h"
#include "support/test_world.h"

#include "app/handling_bench.h"
#include "app/register_game.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velox::test {
namespace {

struct ModelContent {
    explicit ModelContent(const std::string& root) {
        registerGameTypes(world.engine.types());
        world.engine.scenes().content().setRoot(root);
    }
    TestWorld world;
};

void collectModelParts(const Transform& t, std::vector<const MeshRenderer*>& out) {
    if (const auto* r = t.object().getComponent<MeshRenderer>(); r && !r->model().empty()) out.push_back(r);
    for (const Transform* c : t.children()) collectModelParts(*c, out);
}

glm::mat4 placementUnder(const Transform& t, const Transform& root) {
    return glm::inverse(root.localToWorldMatrix()) * t.localToWorldMatrix();
}

TEST(CarModels, EveryPartSitsWhereItsModelPutsItAndTheWheelsRollTogether) {
    ModelContent c(VELOX_TEST_CONTENT_DIR);
    ContentLibrary& content = c.world.engine.scenes().content();
    for (const std::string& file : carTemplateFiles(c.world.engine)) {
        SCOPED_TRACE(file);
        std::string error;
        const Object* car = content.loadTemplate(file, error);
        ASSERT_NE(car, nullptr) << error;
        std::vector<const MeshRenderer*> parts;
        collectModelParts(car->transform(), parts);
        ASSERT_GE(parts.size(), 5u) << "a body and four wheels";
        for (const MeshRenderer* part : parts) {
            SCOPED_TRACE(part->node());
            auto model = content.model(part->model(), error);
            ASSERT_NE(model, nullptr) << error;
            const glm::mat4 inModel = model->worldMatrix(model->indexOf(part->node()));
            const glm::mat4 inTemplate = placementUnder(part->transform(), car->transform());
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 3; ++row) EXPECT_NEAR(inTemplate[col][row], inModel[col][row], 0.01f) << col << "," << row;
        }
        // The car spins wheel i about its own x axis by sign[i] times the same angle
        // (+, -, +, - for FR, FL, RR, RL): each wheel's x axis times its sign must be
        // the car's right, so all four roll forward together; and the rim (the wheel
        // mesh's +x face) then faces out on both sides.
        const auto* cc = car->getComponent<CarController>();
        ASSERT_NE(cc, nullptr);
        ASSERT_EQ(cc->Wheel_Z_Rotate.size(), 4u);
        const float sign[4] = {1, -1, 1, -1};
        for (int i = 0; i < 4; ++i) {
            const Transform& wheel = cc->Wheel_Z_Rotate[static_cast<std::size_t>(i)]->transform();
            const glm::vec3 axis = glm::mat3(placementUnder(wheel, car->transform())) * glm::vec3(1, 0, 0);
            EXPECT_NEAR(axis.x * sign[i], 1.f, 1e-3f) << wheel.object().name();
            const glm::vec3 at = glm::vec3(placementUnder(wheel, car->transform())[3]);
            EXPECT_GT(axis.x * at.x, 0.f) << wheel.object().name() << ": rim on the outside";
        }
    }
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Renames a node in place (same length), so the model no longer has that part.
void renameNode(std::vector<std::uint8_t>& bytes, const std::string& from, const std::string& to) {
    const std::string all(bytes.begin(), bytes.end());
    const auto at = all.find("\"name\":\"" + from + "\"");
    ASSERT_NE(at, std::string::npos);
    std::memcpy(bytes.data() + at + 8, to.data(), to.size());
}

TEST(CarModels, ATemplateWhoseModelLacksAPartIsALoadingErrorNamingIt) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
        const char* expected;
    };
    const Case cases[] = {
        {"no rear left wheel", [](std::vector<std::uint8_t>& b) { renameNode(b, "Wheel_RL", "Wheel_XX"); }, "has no node \"Wheel_RL\""},
        {"no body", [](std::vector<std::uint8_t>& b) { renameNode(b, "Body", "Bod_"); }, "has no node \"Body\""},
        {"a truncated model", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 100); }, "truncated"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScratchDir dir("velox-car-model");
        std::filesystem::copy(VELOX_TEST_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
        auto bytes = readBytes(dir / "models/velox_comet.glb");
        k.damage(bytes);
        writeBytes(dir / "models/velox_comet.glb", bytes);
        ModelContent c(dir.path().string());
        std::string error;
        EXPECT_EQ(c.world.engine.scenes().content().loadTemplate("templates/cars/velox_comet.json", error), nullptr);
        EXPECT_NE(error.find("templates/cars/velox_comet.json"), std::string::npos) << error;
        EXPECT_NE(error.find("models/velox_comet.glb"), std::string::npos) << error;
        EXPECT_NE(error.find(k.expected), std::string::npos) << error;
    }
}

} // namespace
} // namespace velox::test
