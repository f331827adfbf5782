/*
 * Answers questions about a node tree held as a flat vector whose links are indices. worldMatrix
 * walks up through parents, while subtreeMesh and subtreePicture walk down through children, so
 * the links must be free of loops or the walks would not end. A negative node means the whole
 * model to the subtree methods; meshBounds needs a real index.
 */
#include "engine/render/model.h"

#include "engine/render/mesh.h"

namespace velox {

int Model::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into nodes and lasts only while that vector is not resized.
const ModelNode* Model::find(const std::string& name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &nodes[static_cast<std::size_t>(i)];
}

glm::mat4 Model::worldMatrix(int node) const {
    glm::mat4 m(1.f);
    // Each parent goes on the left, so the node's own placement acts first: a child moved by 1
    // under a parent scaled by 2 ends up at 2.
    for (int n = node; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) m = nodes[static_cast<std::size_t>(n)].local * m;
    return m;
}

namespace {

void gather(const Model& model, int node, const glm::mat4& placement, Mesh& out) {
    const ModelNode& n = model.nodes[static_cast<std::size_t>(node)];
    if (n.mesh) out.appendPlaced(*n.mesh, placement);
    for (int c : n.children) gather(model, c, placement * model.nodes[static_cast<std::size_t>(c)].local, out);
}

} // namespace

std::shared_ptr<const Mesh> Model::subtreeMesh(int node) const {
    auto mesh = std::make_shared<Mesh>();
    if (node < 0) {
        for (int r : roots) gather(*this, r, nodes[static_cast<std::size_t>(r)].local, *mesh);
    } else {
        const ModelNode& n = nodes[static_cast<std::size_t>(node)];
        if (n.mesh && n.children.empty()) return n.mesh; // shared, nothing to merge
        // Starts from identity, leaving out the node's own placement; the roots above keep theirs.
        gather(*this, node, glm::mat4(1.f), *mesh);
    }
    if (mesh->indices.empty()) return nullptr;
    return mesh;
}

std::shared_ptr<const ModelPicture> Model::subtreePicture(int node) const {
    if (node < 0) {
        for (int r : roots)
            if (auto p = subtreePicture(r)) return p;
        return nullptr;
    }
    const ModelNode& n = nodes[static_cast<std::size_t>(node)];
    if (n.picture) return n.picture;
    for (int c : n.children)
        if (auto p = subtreePicture(c)) return p;
    return nullptr;
}

bool Model::meshBounds(int node, glm::vec3& min, glm::vec3& max) const {
    const ModelNode& n = nodes[static_cast<std::size_t>(node)];
    if (!n.mesh || n.mesh->vertices.empty()) return false;
    const glm::mat4 world = worldMatrix(node);
    min = glm::vec3(1e30f);
    max = glm::vec3(-1e30f);
    // Moving each vertex, not just the corners of a box, gives a tight box even for a rotated
    // node.
    for (const MeshVertex& v : n.mesh->vertices) {
        const glm::vec3 p = glm::vec3(world * glm::vec4(v.position, 1.f));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return true;
}

} // namespace velox
