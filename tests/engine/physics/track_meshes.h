#pragma once

// Triangle meshes shaped like a track's pieces, for the tests of the physics module's
// own mesh searches against Bullet's.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace velox::test {

struct Mesh {
    std::string name;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
};

/// A road round a loop: quads of `step` metres along a circle-ish closed curve, rising
/// and falling, as the track builder makes it.
inline Mesh loopRoad(float step) {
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
inline Mesh bumpyGround() {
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
inline Mesh wall() {
    Mesh m{"wall", {}, {}};
    for (int i = 0; i <= 50; ++i) {
        m.vertices.emplace_back(3.f, 0.f, 2.f * i);
        m.vertices.emplace_back(3.f, 1.2f, 2.f * i);
    }
    for (int i = 0; i < 50; ++i) m.indices.insert(m.indices.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});
    return m;
}

inline Mesh oneTriangle() { return {"one triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}}; }


/// A mesh's arrays as Bullet reads them (the mesh must outlive them).
inline std::unique_ptr<btTriangleIndexVertexArray> bulletArrays(const Mesh& mesh) {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
    part.m_vertexStride = sizeof(btVector3);
    auto arrays = std::make_unique<btTriangleIndexVertexArray>();
    arrays->addIndexedMesh(part, PHY_INTEGER);
    return arrays;
}

} // namespace velox::test
