// Scenery drawn as a few merged meshes.

#include "support/test_world.h"

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/spinner.h"
#include "engine/render/static_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velox::test {
namespace {

using Triangle = std::array<long, 9>;

/// A triangle by its corners in world axes (rounded to a millimetre), in a fixed order.
Triangle keyOf(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Sorting the corners makes the key independent of which corner a triangle starts from. It
    // also loses the winding, which is why `worldTriangles` checks that separately.
    std::array<glm::vec3, 3> p{a, b, c};
    std::sort(p.begin(), p.end(), [](const glm::vec3& l, const glm::vec3& r) {
        return std::tie(l.x, l.y, l.z) < std::tie(r.x, r.y, r.z);
    });
    Triangle t{};
    // `i / 3` picks the corner and `i % 3` the axis: i = 5 is the z of the second corner. Rounding
    // to whole millimetres, so that 1.2346 m becomes 1235, absorbs small float differences between
    // the two ways of reaching a position.
    for (int i = 0; i < 9; ++i) t[static_cast<std::size_t>(i)] = std::lround(p[static_cast<std::size_t>(i / 3)][i % 3] * 1000);
    return t;
}

/// The renderer's triangles in world axes; each also checked to be wound the way the box
/// is, against its corners' normals (the front face is the lit one).
std::vector<Triangle> worldTriangles(const MeshRenderer& r, float winding) {
    const Mesh& m = *r.mesh();
    const glm::mat4 world = r.transform().localToWorldMatrix();
    // Normals need the inverse transpose: under an uneven scale such as {1, 2, 1} the plain matrix
    // would tilt them off their faces.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    std::vector<Triangle> out;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 p[3], n(0.f);
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& v = m.vertices[m.indices[i + static_cast<std::size_t>(k)]];
            p[k] = glm::vec3(world * glm::vec4(v.position, 1.f));
            n += normals * v.normal;
        }
        // `winding` is +1 or −1 and states which way the corners should run. A mirroring transform
        // flips the cross product but not the normals, so a mirrored part needs the opposite sign.
        EXPECT_GT(winding * glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n), 0.f) << r.object().name() << " triangle " << i / 3;
        out.push_back(keyOf(p[0], p[1], p[2]));
    }
    // Sorted so that two lists compare equal whatever order the triangles were stored in.
    std::sort(out.begin(), out.end());
    return out;
}

// A root with a `StaticBatch` and 100 m squares, under which tests place identical 1 x 2 x 3
// boxes. Whether two props merge then depends on where they stand and how they are drawn, not on
// their shape.
struct Scenery {
    Scenery() {
        root = &world.create("Scenery");
        batch = &root->addComponent<StaticBatch>();
        batch->cellSize = 100;
    }
    // `at` is relative to the parent, which is the root unless another is given.
    MeshRenderer& prop(const std::string& name, glm::vec3 at, glm::vec4 colour = glm::vec4(1.f), Transform* parent = nullptr) {
        Object& o = world.create(name, parent ? parent : &root->transform());
        o.transform().setLocalPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.setMesh(procedural::box({1, 2, 3}));
        r.setColour(colour);
        return r;
    }
    /// The merged renderer drawn in `colour`, or none.
    const MeshRenderer* batchIn(glm::vec4 colour) {
        // Batches are found by their numbered names, and only the first eight numbers are tried,
        // which is plenty for the scenes here.
        for (int i = 0; i < 8; ++i)
            if (Object* o = world.scene().find(fmt::format("Scenery_Batch_{:02}", i)))
                if (auto* r = o->getComponent<MeshRenderer>(); r && r->colour() == colour) return r;
        return nullptr;
    }
    TestWorld world;
    Object* root = nullptr;
    StaticBatch* batch = nullptr;
};

TEST(StaticBatch, MergesLookAlikesInEachSquareIntoOneMeshInWorldAxes) {
    Scenery s;
    const glm::vec4 red(1, 0, 0, 1);
    MeshRenderer& turned = s.prop("Turned", {10, 0, 10});
    turned.transform().setLocalEulerAngles({0, 30, 10});
    turned.transform().setLocalScale({1, 2, 1});
    MeshRenderer& mirrored = s.prop("Mirrored", {40, 1, 60});
    mirrored.transform().setLocalScale({-1, 1, 1});
    // Inherits the mirroring of its parent, though its own scale is plain, and ends up at (40, 4,
    // 60) in the world.
    MeshRenderer& nested = s.prop("Nested", {0, 3, 0}, glm::vec4(1.f), &mirrored.transform());
    // At x = 250 it falls outside the first 100 m square and has no look-alike beside it to merge
    // with.
    MeshRenderer& farAway = s.prop("FarAway", {250, 0, 10});
    MeshRenderer& redA = s.prop("RedA", {20, 0, 20}, red);
    MeshRenderer& redB = s.prop("RedB", {30, 0, 70}, red);
    MeshRenderer& spinning = s.prop("Spinning", {15, 0, 15});
    spinning.object().addComponent<Spinner>();
    MeshRenderer& blob = s.prop("Blob", {12, 0, 12});
    blob.setBlobShadow(true);
    // Two matching panes in the same square: they stay out because they are see-through, not for
    // want of a partner.
    MeshRenderer& glass = s.prop("Glass", {14, 0, 14}, glm::vec4(1, 1, 1, 0.5f));
    MeshRenderer& glass2 = s.prop("Glass2", {16, 0, 14}, glm::vec4(1, 1, 1, 0.5f));

    const Mesh& box = *turned.mesh();
    const glm::vec3 a = box.vertices[box.indices[0]].position, b = box.vertices[box.indices[1]].position,
                    c = box.vertices[box.indices[2]].position;
    // Takes the winding from the box itself instead of assuming one: +1 if the first triangle's
    // cross product agrees with its normal, otherwise −1.
    const float winding = glm::dot(glm::cross(b - a, c - a), box.vertices[box.indices[0]].normal) > 0 ? 1.f : -1.f;

    EXPECT_EQ(s.batch->merge(), 2) << "the white ones and the red ones in the first square";

    struct Case {
        const MeshRenderer* part;
        bool merged;
    };
    // Merged parts are switched off, or they would be drawn twice, while the rest must stay on or
    // they would vanish.
    for (const Case& c : {Case{&turned, true}, {&mirrored, true}, {&nested, true}, {&redA, true}, {&redB, true},
                          {&farAway, false}, {&spinning, false}, {&blob, false}, {&glass, false}, {&glass2, false}})
        EXPECT_EQ(c.part->enabled(), !c.merged) << c.part->object().name();

    // The merged mesh holds exactly the parts' triangles where they stood, facing the same way.
    for (const auto& [colour, parts] : {std::pair{glm::vec4(1.f), std::vector<const MeshRenderer*>{&turned, &mirrored, &nested}},
                                        std::pair{red, std::vector<const MeshRenderer*>{&redA, &redB}}}) {
        const MeshRenderer* merged = s.batchIn(colour);
        ASSERT_NE(merged, nullptr);
        std::vector<Triangle> expected;
        for (const MeshRenderer* p : parts) {
            // Drawn mirrored, a part's own faces turn inside out; merged, they must not.
            const auto t = worldTriangles(*p, p == &turned || p == &redA || p == &redB ? winding : -winding);
            expected.insert(expected.end(), t.begin(), t.end());
        }
        std::sort(expected.begin(), expected.end());
        // One winding now holds for all triangles, so the mirrored parts must have had their
        // corner order reversed in the merge. The keys ignore corner order and still match.
        EXPECT_EQ(worldTriangles(*merged, winding), expected);
        EXPECT_TRUE(merged->castShadows());
    }
}

// Headless, nothing is drawn, so nothing is merged: the scene stays as loaded.
TEST(StaticBatch, LeavesAHeadlessSceneAlone) {
    Scenery s;
    MeshRenderer& a = s.prop("A", {1, 0, 1});
    MeshRenderer& b = s.prop("B", {2, 0, 2});
    // Calls no `merge()` but steps the world, leaving the component to decide. A and B look alike
    // and share a square, so they would be merged if anything were.
    s.world.stepFrames(2);
    EXPECT_TRUE(a.enabled());
    EXPECT_TRUE(b.enabled());
    EXPECT_EQ(s.world.scene().find("Scenery_Batch_00"), nullptr);
}

} // namespace
} // namespace velox::test
