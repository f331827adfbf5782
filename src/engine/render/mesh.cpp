#include "engine/render/mesh.h"

#include <atomic>

namespace velox {

namespace {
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

} // namespace velox
