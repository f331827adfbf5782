/*
 * Works out which mesh an object shows and keeps it in m_mesh until another replaces it. mesh() is
 * the way in: a mesh set from code wins, then the model's node through validateLoaded, then a
 * procedural shape built from the described fields. castShadows and worldBounds both go through
 * mesh(), so asking either one may trigger the build. Entering the world adds the renderer to the
 * scene's RenderWorld, and leaving removes it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_world.h"

#include <algorithm>

namespace velox {

void MeshRenderer::describe(Describe& d) {
    d.field("shape", &MeshRenderer::m_shape);
    d.field("model", &MeshRenderer::m_model);
    d.field("node", &MeshRenderer::m_node);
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
    d.field("isBlobShadow", &MeshRenderer::m_isBlobShadow);
    d.field("castShadows", &MeshRenderer::m_castShadows);
    d.field("mesh", &MeshRenderer::m_mesh); // runtime: copies share the mesh
    d.field("modelPicture", &MeshRenderer::m_modelPicture);
    d.field("meshFromCode", &MeshRenderer::m_meshFromCode);
}

// Does more than check: it fills m_mesh and m_modelPicture, and mesh() calls it again while the
// mesh is still missing. An empty result means no error, which includes having no engine to load
// with.
std::string MeshRenderer::validateLoaded() const {
    if (m_model.empty()) return {};
    Engine* e = engine();
    if (!e) return {};
    std::string error;
    auto model = e->scenes().content().model(m_model, error);
    if (!model) return error;
    int node = -1;
    if (!m_node.empty()) {
        node = model->indexOf(m_node);
        if (node < 0) return m_model + " has no node \"" + m_node + "\"";
    }
    // Built once here, so every copy of this object shares it.
    m_mesh = model->subtreeMesh(node);
    m_modelPicture = model->subtreePicture(node);
    if (!m_mesh) return m_model + (m_node.empty() ? std::string(" has no mesh") : " has no mesh at or under node \"" + m_node + "\"");
    return {};
}

bool MeshRenderer::castShadows() const {
    if (!m_castShadows || m_isBlobShadow || m_unlit) return false;
    // Ground-like things (the ground, a road over hills, markings: flat, or facing up
    // everywhere) can only shade what lies under them, and the ground already does.
    const Mesh* m = mesh().get();
    if (!m) return false;
    // Worked out once per mesh, keyed by id; ids start at 1, so the initial 0 matches none. Height
    // and normals are taken in the mesh's own axes, so the object's rotation and scale do not
    // count. The 0.85 limit allows slopes of up to nearly 32 degrees.
    if (m_flatMesh != m->id()) {
        m_flatMesh = m->id();
        m_flat = m->boundsMax().y - m->boundsMin().y < 0.05f ||
                 std::all_of(m->vertices.begin(), m->vertices.end(), [](const MeshVertex& v) { return v.normal.y > 0.85f; });
    }
    return !m_flat;
}

const std::shared_ptr<const Mesh>& MeshRenderer::mesh() const {
    if (!m_mesh && !m_meshFromCode && !m_model.empty()) validateLoaded();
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

// Marks the mesh as given from code even when it is null, so a null here shows nothing instead of
// bringing the shape back.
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
    // Bits 0, 1 and 2 of i pick high or low on x, y and z: 5 gives (hi.x, lo.y, hi.z). Boxing the
    // placed corners covers the mesh, but can be larger than its tightest world box.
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
