#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velox {

/// One corner of a triangle: position and normal in the mesh's own axes (metres),
/// a colour multiplied with the material's, texture coordinates.
struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec4 colour{1.f};
    glm::vec2 uv{0.f};
};

/// Triangles in CPU memory. Shared read-only between the objects that show it (through
/// std::shared_ptr<const Mesh>); the GL renderer uploads each mesh once, by id.
class Mesh {
public:
    Mesh();
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; ///< three per triangle

    /// Unique per mesh object, never reused in a run.
    std::uint64_t id() const { return m_id; }
    /// Adds a vertex and returns its index.
    std::uint32_t add(const MeshVertex& v) {
        vertices.push_back(v);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    /// Two triangles a-b-c, a-c-d.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    /// Appends another mesh's vertices and triangles as `placement` puts them: positions
    /// moved, normals turned with it, and a mirroring placement's faces kept outward.
    void appendPlaced(const Mesh& other, const glm::mat4& placement);
    /// Smallest box holding every vertex (zero box when empty). Worked out once and kept
    /// while the vertex list keeps its length and storage: the renderer asks for it many
    /// times a frame. A mesh is not moved in place once shown (its GPU copy is not either).
    glm::vec3 boundsMin() const { return bounds().min; }
    glm::vec3 boundsMax() const { return bounds().max; }

private:
    struct Bounds {
        glm::vec3 min{0.f}, max{0.f};
    };
    const Bounds& bounds() const;

    std::uint64_t m_id;
    mutable Bounds m_bounds;
    mutable const MeshVertex* m_boundsData = nullptr;
    mutable std::size_t m_boundsCount = 0;
};

} // namespace velox
