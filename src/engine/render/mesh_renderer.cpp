#include "engine/render/mesh_renderer.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/render/mesh.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_world.h"

namespace velox {

void MeshRenderer::describe(Describe& d) {
    d.field("shape", &MeshRenderer::m_shape);
    d.field("size", &MeshRenderer::m_size);
    d.field("segments", &MeshRenderer::m_segments).range(1, 1024);
    d.field("path", &MeshRenderer::m_path);
    d.field("bank", &MeshRenderer::m_bank);
    d.field("width", &MeshRenderer::m_width).range(0);
    d.field("closed", &MeshRenderer::m_closed);
    d.field("colour", &MeshRenderer::m_colour);
    d.field("colourB", &MeshRenderer::m_colourB);
    d.field("texture", &MeshRenderer::m_texture);
    d.field("unlit", &MeshRenderer::m_unlit);
    d.field("blobShadow", &MeshRenderer::m_blobShadow);
    d.field("blobShadowSize", &MeshRenderer::m_blobShadowSize).range(0);
    d.field("mesh", &MeshRenderer::m_mesh); // runtime: copies share the mesh
    d.field("meshFromCode", &MeshRenderer::m_meshFromCode);
}

const std::shared_ptr<const Mesh>& MeshRenderer::mesh() const {
    if (!m_mesh && !m_meshFromCode) {
        if (m_shape == "box") m_mesh = procedural::box(m_size);
        else if (m_shape == "cylinder") m_mesh = procedural::cylinder(m_size.x * 0.5f, m_size.y, m_segments);
        else if (m_shape == "grid") m_mesh = procedural::groundGrid({m_size.x, m_size.z}, m_segments, glm::vec4(1.f), m_colourB / glm::max(m_colour, glm::vec4(1e-3f)));
        else if (m_shape == "disc") m_mesh = procedural::disc(m_size.x * 0.5f, m_segments, glm::vec4(1.f));
        else if (m_shape == "ribbon") m_mesh = procedural::ribbon(m_path, m_width, m_bank, m_closed);
        else if (m_shape == "wall") m_mesh = procedural::wallStrip(m_path, m_size.y, m_width, m_closed);
    }
    return m_mesh;
}

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_meshFromCode = true;
}

void MeshRenderer::worldBounds(glm::vec3& min, glm::vec3& max) const {
    const Mesh* m = mesh().get();
    const Transform& t = transform();
    if (!m || m->vertices.empty()) {
        min = max = t.position();
        return;
    }
    const glm::vec3 lo = m->boundsMin(), hi = m->boundsMax();
    const glm::mat4 world = t.localToWorldMatrix();
    min = glm::vec3(1e30f);
    max = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 w = glm::vec3(world * glm::vec4(corner, 1));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}

void MeshRenderer::onEnterWorld() { scene()->system<RenderWorld>().add(this); }

void MeshRenderer::onLeaveWorld() {
    if (Scene* s = scene())
        if (auto* w = s->findSystem<RenderWorld>()) w->remove(this);
}

} // namespace velox
