/*
 * Copies meshes into GL vertex arrays and buffers keyed by mesh id, so later draws of the same
 * mesh reuse them. Both the cached path and the refilled stream path go through upload(), which
 * sets the vertex layout once and then replaces the buffer contents. An entry shares ownership of
 * its mesh, and collect() uses that count to find what can be freed. Calls that touch buffers, the
 * destructor included, need a current GL context.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include "engine/render/mesh.h"

#include <cstddef>

namespace velox {

GlMeshCache::~GlMeshCache() {
    for (auto& [id, e] : m_entries) release(e.gpu);
    release(m_stream);
}

void GlMeshCache::upload(const Mesh& mesh, GlMesh& gpu, GLenum usage) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    }
    // The index buffer binding is stored in the vertex array, so this brings it back for the
    // upload below. GL_ARRAY_BUFFER is not stored there and has to be bound by hand.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(), usage);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

void GlMeshCache::release(GlMesh& gpu) {
    if (!gpu.vao) return;
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    glDeleteVertexArrays(1, &gpu.vao);
    gpu = GlMesh{};
}

const GlMesh& GlMeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = m_entries.find(mesh->id());
    if (it != m_entries.end()) return it->second.gpu;
    Entry& e = m_entries[mesh->id()];
    e.mesh = mesh;
    upload(*mesh, e.gpu, GL_STATIC_DRAW);
    return e.gpu;
}

const GlMesh& GlMeshCache::stream(const Mesh& mesh) {
    // The one stream mesh is overwritten here, so its previous contents must be drawn before the
    // next call.
    upload(mesh, m_stream, GL_STREAM_DRAW);
    return m_stream;
}

void GlMeshCache::collect() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // A count of one means the entry itself is the last owner. References that get() returned
        // for this mesh become invalid here.
        if (it->second.mesh.use_count() == 1) {
            release(it->second.gpu);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace velox
