// The gridded mesh shape must hand every search exactly the triangles Bullet's own tree
// walk hands over, in the same order: the narrow phase, the rays and the trigger tests
// then compute the same contacts and hits, so races do not change.

#include "engine/physics/grid_mesh_shape.h"

#include "track_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace velox::physics_detail {
namespace {

struct Seen : btTriangleCallback {
    std::vector<std::string> triangles;
    void processTriangle(btVector3* t, int part, int index) override {
        std::string s = std::to_string(part);
        s.append(":").append(std::to_string(index));
        for (int k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis) s.append(axis ? "," : " ").append(std::to_string(t[k][axis]));
        triangles.push_back(s);
    }
};

TEST(GridMeshShape, EverySearchMeetsTheTreeWalksTrianglesInItsOrder) {
    for (const test::Mesh& mesh : {test::loopRoad(2.f), test::loopRoad(7.f), test::bumpyGround(), test::wall(), test::oneTriangle()}) {
        const auto arrays = test::bulletArrays(mesh);
        btBvhTriangleMeshShape tree(arrays.get(), true, true);
        GridMeshShape grid(arrays.get());
        ASSERT_TRUE(grid.gridded()) << mesh.name;

        btVector3 lo, hi;
        tree.getAabb(btTransform::getIdentity(), lo, hi);
        // Boxes from a few centimetres (a wheel ray) to tens of metres (a look-ahead ray),
        // inside, across and beyond the mesh; then the whole mesh and a box far outside.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> along(0.f, 1.f);
        std::vector<std::pair<btVector3, btVector3>> boxes;
        for (int i = 0; i < 400; ++i) {
            const btVector3 centre(lo.x() - 5 + (hi.x() - lo.x() + 10) * along(random), lo.y() - 1 + (hi.y() - lo.y() + 2) * along(random),
                                   lo.z() - 5 + (hi.z() - lo.z() + 10) * along(random));
            const float size = std::pow(10.f, -1.5f + 3.f * along(random));
            const btVector3 half(size * along(random), size * along(random), size * along(random));
            boxes.emplace_back(centre - half, centre + half);
        }
        // Tiny boxes a millimetre off the corners: inside the tree's rounded-out boxes only.
        for (std::size_t v = 0; v < mesh.vertices.size(); v += 3)
            for (const float off : {-0.003f, 0.001f}) {
                const btVector3 corner = mesh.vertices[v] + btVector3(off, off, off);
                boxes.emplace_back(corner, corner + btVector3(0.002f, 0.002f, 0.002f));
            }
        boxes.emplace_back(lo - btVector3(1, 1, 1), hi + btVector3(1, 1, 1));
        boxes.emplace_back(hi + btVector3(10, 10, 10), hi + btVector3(20, 20, 20));
        int met = 0;
        for (const auto& [boxLo, boxHi] : boxes) {
            Seen byTree, byGrid;
            tree.processAllTriangles(&byTree, boxLo, boxHi);
            grid.processAllTriangles(&byGrid, boxLo, boxHi);
            ASSERT_EQ(byGrid.triangles, byTree.triangles) << mesh.name << ": box (" << boxLo.x() << ", " << boxLo.y() << ", "
                                                          << boxLo.z() << ") to (" << boxHi.x() << ", " << boxHi.y() << ", " << boxHi.z() << ")";
            met += byTree.triangles.empty() ? 0 : 1;
        }
        EXPECT_GT(met, 20) << mesh.name << ": the boxes must meet the mesh often enough to compare";
    }
}

} // namespace
} // namespace velox::physics_detail
