// The gridded mesh shape must hand every search exactly the triangles Bullet's own tree
// walk hands over, in the same order: the narrow phase, the rays and the trigger tests
// then compute the same contacts and hits, so races do not change.

#include "engine/physics/grid_mesh_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace velox::physics_detail {
namespace {

struct Mesh {
    std::string name;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
};

/// A road round a loop: quads of `step` metres along a circle-ish closed curve, rising
/// and falling, as the track builder makes it.
Mesh loopRoad(float step) {
    Mesh m{"loop road", {}, {}};
    const int n = static_cast<int>(900.f / step);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * i / n;
        const btVector3 centre(150.f * std::cos(a), 8.f * std::sin(3 * a), 90.f * std::sin(a));
        const btVector3 side(std::cos(a) * 6.f, 0.f, std::sin(a) * 6.f);
        m.vertices.push_back(centre - side);
        m.vertices.push_back(centre + side);
    }
    for (int i = 0; i < n; ++i) {
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    return m;
}

/// A bumpy square of ground, 40 by 40 quads.
Mesh bumpyGround() {
    Mesh m{"bumpy ground", {}, {}};
    const int n = 40;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            m.vertices.emplace_back(2.f * x - 40.f, std::sin(0.7f * x) * std::cos(0.4f * z), 2.f * z - 40.f);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

/// A straight wall standing in the y-z plane: its narrowest axis is x.
Mesh wall() {
    Mesh m{"wall", {}, {}};
    for (int i = 0; i <= 50; ++i) {
        m.vertices.emplace_back(3.f, 0.f, 2.f * i);
        m.vertices.emplace_back(3.f, 1.2f, 2.f * i);
    }
    for (int i = 0; i < 50; ++i) m.indices.insert(m.indices.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});
    return m;
}

Mesh oneTriangle() { return {"one triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}}; }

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
    for (const Mesh& mesh : {loopRoad(2.f), loopRoad(7.f), bumpyGround(), wall(), oneTriangle()}) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
        part.m_vertexStride = sizeof(btVector3);
        btTriangleIndexVertexArray arrays;
        arrays.addIndexedMesh(part, PHY_INTEGER);
        btBvhTriangleMeshShape tree(&arrays, true, true);
        GridMeshShape grid(&arrays);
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
