/*
 * Numbers meshes, caches their bounding boxes and merges one mesh into another at a given
 * placement, which is how model subtrees become a single mesh.
 */
#include "engine/render/mesh.h"

#include <atomic>

namespace velox {

namespace {
// Starts at 1, which leaves 0 free to mean no mesh; atomic, so meshes made on different threads
// get different ids.
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : m_id(g_nextMeshId++) {}

const Mesh::Bounds& Mesh::bounds() const {
    if (m_boundsData == vertices.data() && m_boundsCount == vertices.size()) return m_bounds;
    m_boundsData = vertices.data();
    m_boundsCount = vertices.size();
    m_bounds = Bounds{};
    if (vertices.empty()) return m_bounds;
    m_bounds.min = m_bounds.max = vertices[0].position;
    for (const auto& v : vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
    }
    return m_bounds;
}

void Mesh::appendPlaced(const Mesh& other, const glm::mat4& placement) {
    // The inverse transpose keeps normals square to stretched faces: under scale (2, 1, 1), the
    // normal direction (1, 1, 0) becomes (0.5, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // The other mesh's indices count from 0, so each is shifted by the number of vertices already
    // here.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (MeshVertex v : other.vertices) {
        v.position = glm::vec3(placement * glm::vec4(v.position, 1.f));
        const glm::vec3 n = normalMatrix * v.normal;
        v.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
        vertices.push_back(v);
    }
    // A mirroring placement (negative scale) turns faces inside out: keep them outward.
    const bool flip = glm::determinant(glm::mat3(placement)) < 0;
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3)
        if (flip) triangle(first + other.indices[t], first + other.indices[t + 2], first + other.indices[t + 1]);
        else triangle(first + other.indices[t], first + other.indices[t + 1], first + other.indices[t + 2]);
}

} // namespace velox
