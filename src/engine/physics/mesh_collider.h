#pragma once

#include "engine/physics/collider.h"

#include <vector>

namespace velox {

/// A triangle mesh in the object's own axes, for static geometry (roads, walls, ground).
/// Data files give "vertices" (list of [x, y, z]) and "indices" (list of int, three per
/// triangle); code gives them through setMesh. A mesh with no triangles, an index out of
/// range or a non-finite vertex is refused (logged) and takes no part. A mesh collider
/// under a Rigidbody is refused as well: moving bodies use boxes, spheres and capsules.
class MeshCollider : public Collider {
    VELOX_COMPONENT(MeshCollider)
public:
    const std::vector<glm::vec3>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }
    /// Replaces the mesh (the shape is rebuilt before the next physics step or query).
    void setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    std::size_t triangleCount() const { return m_indices.size() / 3; }
    /// With smooth edges, a body sliding over the joins between triangles (the pieces of a
    /// long wall) is pushed along each triangle's own normal there, never caught by the
    /// seam. Off by default (it costs a little at each new contact).
    bool smoothEdges() const { return m_smoothEdges; }
    void setSmoothEdges(bool smooth);

    bool shapeDesc(ShapeDesc& out, std::string& problem) const override;

private:
    std::vector<glm::vec3> m_vertices;
    std::vector<int> m_indices;
    bool m_smoothEdges = false;
};

} // namespace velox
