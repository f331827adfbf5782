/*
 * Holds a triangle mesh and vets it before a shape is made from it. The setters store what they
 * are given and call shapeChanged; bad data is found only in shapeDesc, which returns false with a
 * reason.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/data/describe.h"

#include <cmath>
#include <fmt/format.h>

namespace velox {

void MeshCollider::describe(Describe& d) {
    describeCollider(d);
    d.field("vertices", &MeshCollider::m_vertices);
    d.field("indices", &MeshCollider::m_indices);
    d.field("smoothEdges", &MeshCollider::m_smoothEdges);
}

void MeshCollider::setSmoothEdges(bool smooth) {
    // An unchanged value must not trigger a needless rebuild.
    if (smooth == m_smoothEdges) return;
    m_smoothEdges = smooth;
    shapeChanged();
}

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    shapeChanged();
}

bool MeshCollider::shapeDesc(ShapeDesc& out, std::string& problem) const {
    if (m_indices.size() < 3) {
        problem = "the mesh has no triangles";
        return false;
    }
    if (m_indices.size() % 3 != 0) {
        problem = fmt::format("{} indices is not a whole number of triangles", m_indices.size());
        return false;
    }
    // With 4 vertices, indices 0 to 3 pass and 4 is refused; with none, every index fails.
    const int count = static_cast<int>(m_vertices.size());
    for (std::size_t i = 0; i < m_indices.size(); ++i)
        if (m_indices[i] < 0 || m_indices[i] >= count) {
            problem = fmt::format("index {} at {} is outside the {} vertices", m_indices[i], i, count);
            return false;
        }
    // Vertices that no index uses are checked too.
    for (std::size_t i = 0; i < m_vertices.size(); ++i)
        if (!std::isfinite(m_vertices[i].x) || !std::isfinite(m_vertices[i].y) || !std::isfinite(m_vertices[i].z)) {
            problem = fmt::format("vertex {} is not finite", i);
            return false;
        }
    out.kind = ShapeDesc::Kind::Mesh;
    // Pointers, not copies: the description must not outlive this collider, and a later setMesh
    // changes what it sees.
    out.vertices = &m_vertices;
    out.indices = &m_indices;
    out.smoothEdges = m_smoothEdges;
    return true;
}

} // namespace velox
