// Models read from glTF binaries: the node tree with its names and placements, meshes in
// the game's axes, and damaged files refused with the file and the reason.

#include "app/model_tree_command.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace velox::test {
namespace {

const std::string kFixture = std::string(VELOX_TEST_FIXTURE_DIR) + "/models/fixture_tree.glb";

std::vector<std::uint8_t> fixtureBytes(const std::string& file = kFixture) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

glm::vec3 positionOf(const glm::mat4& m) { return glm::vec3(m[3]); }

// The fixture was written by Blender's exporter (tools/blender/fixture_model.py):
// Root > Base (red 2 x 1 x 1 box) > Arm (green cube, 1.5 m right) > Tip (0.5 m up); Twin
// is a second root sharing the Arm's mesh.
TEST(Model, ReadsTheNodeTreeBlenderWrote) {
    std::string error;
    auto model = loadModelFile(kFixture, error);
    ASSERT_NE(model, nullptr) << error;
    ASSERT_EQ(model->roots.size(), 2u);
    const ModelNode& root = model->nodes[static_cast<std::size_t>(model->roots[0])];
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.mesh, nullptr);
    EXPECT_EQ(model->nodes[static_cast<std::size_t>(model->roots[1])].name, "Twin");

    const int base = model->indexOf("Base"), arm = model->indexOf("Arm"), tip = model->indexOf("Tip");
    ASSERT_GE(base, 0);
    ASSERT_GE(arm, 0);
    ASSERT_GE(tip, 0);
    EXPECT_EQ(model->nodes[static_cast<std::size_t>(base)].parent, model->roots[0]);
    EXPECT_EQ(model->nodes[static_cast<std::size_t>(arm)].parent, base);
    EXPECT_EQ(model->nodes[static_cast<std::size_t>(tip)].parent, arm);
    EXPECT_EQ(model->find("Base")->children, std::vector<int>{arm});
    EXPECT_EQ(model->find("Nothing"), nullptr);

    // Placements in the game's axes: Blender's right is the game's right.
    const glm::vec3 tipAt = positionOf(model->worldMatrix(tip));
    EXPECT_NEAR(tipAt.x, 1.5f, 1e-5f);
    EXPECT_NEAR(tipAt.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tipAt.z, 0.f, 1e-5f);
    EXPECT_NEAR(positionOf(model->worldMatrix(model->indexOf("Twin"))).z, 3.f, 1e-5f);

    // Meshes: a box is 12 triangles; shared meshes stay shared; the material's colour
    // reaches the vertices; normals point out of the box.
    const ModelNode& b = model->nodes[static_cast<std::size_t>(base)];
    ASSERT_NE(b.mesh, nullptr);
    EXPECT_EQ(b.triangles, 12);
    EXPECT_EQ(b.mesh->indices.size(), 36u);
    EXPECT_EQ(model->find("Twin")->mesh, model->find("Arm")->mesh);
    for (const MeshVertex& v : b.mesh->vertices) {
        EXPECT_NEAR(v.colour.r, 1.f, 1e-3f);
        EXPECT_NEAR(v.colour.g, 0.f, 1e-3f);
        EXPECT_GT(glm::dot(v.normal, v.position), 0.f);
    }
    glm::vec3 lo, hi;
    ASSERT_TRUE(model->meshBounds(arm, lo, hi));
    EXPECT_NEAR(lo.x, 1.f, 1e-5f);
    EXPECT_NEAR(hi.x, 2.f, 1e-5f);
    EXPECT_FALSE(model->meshBounds(tip, lo, hi));
    // Faces wind so that their front side is the outside (the renderer lights by it).
    const Mesh& m = *b.mesh;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position, c1 = m.vertices[m.indices[t + 1]].position,
                        c2 = m.vertices[m.indices[t + 2]].position;
        const glm::vec3 face = glm::cross(c1 - a, c2 - a);
        EXPECT_LT(glm::dot(face, (a + c1 + c2) / 3.f), 0.f) << "clockwise seen from outside, as the game's meshes are";
    }

    // A node's subtree as one mesh, in the node's own axes.
    auto merged = model->subtreeMesh(base);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->indices.size(), 72u);
    EXPECT_NEAR(merged->boundsMax().x, 2.f, 1e-5f);
    EXPECT_EQ(model->subtreeMesh(tip), nullptr);
}

// The other common shape of a Blender export (tools/blender/fixture_textured.py): a
// UV-mapped cube with a vertex colour layer and a packed picture, a smooth ball under it.
TEST(Model, ReadsAnOrdinaryTexturedExport) {
    std::string error;
    auto model = loadModelFile(std::string(VELOX_TEST_FIXTURE_DIR) + "/models/fixture_textured.glb", error);
    ASSERT_NE(model, nullptr) << error;
    const ModelNode* crate = model->find("Crate");
    const ModelNode* ball = model->find("Ball");
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->parent, model->indexOf("Crate"));
    EXPECT_EQ(crate->triangles, 12);
    glm::vec2 uvMin(1e9f), uvMax(-1e9f);
    for (const MeshVertex& v : crate->mesh->vertices) {
        EXPECT_NEAR(v.colour.r, 0.5f, 0.02f) << "the half-grey colour layer, as seen on screen";
        uvMin = glm::min(uvMin, v.uv);
        uvMax = glm::max(uvMax, v.uv);
    }
    EXPECT_GT(uvMax.x - uvMin.x, 0.2f) << "texture coordinates read";
    // The packed 4 x 4 checker, decoded: light and dark texels side by side.
    ASSERT_NE(crate->picture, nullptr);
    EXPECT_EQ(crate->picture->width, 4);
    EXPECT_EQ(crate->picture->height, 4);
    ASSERT_EQ(crate->picture->rgba.size(), 64u);
    EXPECT_GT(std::abs(int(crate->picture->rgba[0]) - int(crate->picture->rgba[4])), 100);
    EXPECT_EQ(ball->picture, nullptr);
    EXPECT_EQ(model->subtreePicture(model->indexOf("Crate")), crate->picture);
    // Smooth shading: each vertex of the ball has its own normal, pointing out of it.
    for (const MeshVertex& v : ball->mesh->vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-3f);
        EXPECT_GT(glm::dot(v.normal, v.position), 0.f);
    }
    EXPECT_NEAR(positionOf(model->worldMatrix(model->indexOf("Ball"))).y, 1.f, 1e-5f);
}

TEST(Model, InspectPrintsTheTreeIndentedWithTrianglesAndBounds) {
    std::string error;
    auto model = loadModelFile(kFixture, error);
    ASSERT_NE(model, nullptr) << error;
    EXPECT_EQ(describeModelTree(*model),
              "Root\n"
              "  Base  12 triangles  x -1.00..1.00  y -0.50..0.50  z -0.50..0.50 m\n"
              "    Arm  12 triangles  x 1.00..2.00  y -0.50..0.50  z -0.50..0.50 m\n"
              "      Tip\n"
              "Twin  12 triangles  x -0.50..0.50  y -0.50..0.50  z 2.50..3.50 m\n");
}

/// The fixture with one text of its JSON chunk replaced by another of the same length.
std::vector<std::uint8_t> withJson(const std::string& from, const std::string& to) {
    std::vector<std::uint8_t> bytes = fixtureBytes();
    std::string all(bytes.begin(), bytes.end());
    const auto at = all.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(from.size(), to.size());
    if (at != std::string::npos) std::memcpy(bytes.data() + at, to.data(), to.size());
    return bytes;
}

struct BadFile {
    const char* what;
    std::vector<std::uint8_t> (*make)();
    const char* reason;
};

const BadFile kBadFiles[] = {
    {"empty", [] { return std::vector<std::uint8_t>{}; }, "too short"},
    {"a text file", [] { const std::string t = "this is not a model, only some words"; return std::vector<std::uint8_t>(t.begin(), t.end()); }, "not a glTF binary"},
    {"cut in half",
     [] {
         auto b = fixtureBytes();
         b.resize(b.size() / 2);
         return b;
     },
     "truncated"},
    {"version 1",
     [] {
         auto b = fixtureBytes();
         b[4] = 1;
         return b;
     },
     "version 1"},
    {"broken JSON", [] { return withJson("{\"asset\"", "[\"asset\""); }, "parse error"},
    {"accessor longer than its data", [] { return withJson("\"count\":24", "\"count\":99"); }, "runs past the end"},
    {"indices that do not exist", [] { return withJson("\"indices\":2", "\"indices\":9"); }, "indices accessor out of bounds"},
    {"a root that is also a child", [] { return withJson("\"children\":[0]", "\"children\":[3]"); }, "also a child"},
    {"a picture that is not a picture",
     [] {
         auto b = fixtureBytes(std::string(VELOX_TEST_FIXTURE_DIR) + "/models/fixture_textured.glb");
         const std::string all(b.begin(), b.end());
         const auto png = all.find("\x89PNG");
         EXPECT_NE(png, std::string::npos);
         if (png != std::string::npos) std::memcpy(b.data() + png, "JUNK", 4);
         return b;
     },
     "image"},
    {"a node naming a missing mesh", [] { return withJson("\"mesh\":0,\"name\":\"Arm\"", "\"mesh\":7,\"name\":\"Arm\""); }, "mesh"},
};

TEST(Model, RefusesDamagedFilesNamingTheFileAndTheReason) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.what);
        std::string error;
        EXPECT_EQ(loadModelBytes(bad.make(), "models/bad.glb", error), nullptr);
        EXPECT_EQ(error.rfind("models/bad.glb: ", 0), 0u) << error;
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(loadModelFile("/no/such/model.glb", error), nullptr);
    EXPECT_EQ(error, "/no/such/model.glb: cannot be opened");
}

} // namespace
} // namespace velox::test
