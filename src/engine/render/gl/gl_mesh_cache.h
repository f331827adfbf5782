#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace velox {

class Mesh;

/// A mesh on the GPU: vertex array, vertex and index buffers.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

/// Uploads each mesh once (by id) and frees meshes nobody shows any more. Also holds
/// one stream mesh refilled per draw (particles).
class GlMeshCache {
public:
    ~GlMeshCache();
    /// The GPU copy of a mesh, uploading it on first use.
    const GlMesh& get(const std::shared_ptr<const Mesh>& mesh);
    /// Replaces the stream mesh's contents and returns it.
    const GlMesh& stream(const Mesh& mesh);
    /// Frees meshes that only the cache still holds.
    void collect();

private:
    struct Entry {
        std::shared_ptr<const Mesh> mesh;
        GlMesh gpu;
    };
    static void upload(const Mesh& mesh, GlMesh& gpu, GLenum usage);
    static void release(GlMesh& gpu);
    std::unordered_map<std::uint64_t, Entry> m_entries;
    GlMesh m_stream;
};

} // namespace velox
