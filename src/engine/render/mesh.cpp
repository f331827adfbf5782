#include "engine/render/mesh.h"

#include <atomic>

namespace velox {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : m_id(g_nextMeshId++) {}

glm::vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return glm::vec3(0.f);
    glm::vec3 m = vertices[0].position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return glm::vec3(0.f);
    glm::vec3 m = vertices[0].position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

} // namespace velox
