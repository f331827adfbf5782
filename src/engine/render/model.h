#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velox {

class Mesh;

/// A picture from a model file (a material's base colour texture), 8-bit RGBA rows from
/// the top. Shared read-only; `id` tells pictures apart for the renderer's cache.
struct ModelPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t id = 0;
};

/// One node of a model: a name, a placement relative to its parent and maybe a mesh.
struct ModelNode {
    std::string name;
    int parent = -1;               ///< index into Model::nodes, -1 for a root
    std::vector<int> children;     ///< indices into Model::nodes, in file order
    glm::mat4 local{1.f};          ///< placement in the parent's axes (game axes, metres)
    std::shared_ptr<const Mesh> mesh; ///< in the node's own axes; nullptr for an empty node
    int triangles = 0;
    /// The base colour picture of the node's mesh (its first textured part), or nullptr.
    std::shared_ptr<const ModelPicture> picture;
};

/// A 3D model read from a glTF 2.0 binary (.glb): its node tree with names, and each
/// node's mesh (positions, normals, texture coordinates, vertex colours times the
/// material's base colour) and base colour picture.
/// glTF's right-handed axes are turned into the game's (x right, y up, z forward) by
/// mirroring x, so a model made in any tool shows the way it was drawn.
/// Shared read-only once loaded.
class Model {
public:
    std::vector<ModelNode> nodes;
    std::vector<int> roots; ///< the nodes of the file's scene, in order

    /// The first node with this name, or nullptr.
    const ModelNode* find(const std::string& name) const;
    int indexOf(const std::string& name) const;
    /// Placement of a node in the model's axes (its parents' placements applied).
    glm::mat4 worldMatrix(int node) const;
    /// The node's mesh merged with every mesh below it, in the node's own axes
    /// (nullptr when there is none). The whole model when `node` is -1.
    std::shared_ptr<const Mesh> subtreeMesh(int node) const;
    /// The node's picture, else the first one below it (nullptr when none has one).
    std::shared_ptr<const ModelPicture> subtreePicture(int node) const;
    /// Bounds of the node's own mesh in the model's axes; false when it has none.
    bool meshBounds(int node, glm::vec3& min, glm::vec3& max) const;
};

/// Reads a .glb file. On failure returns nullptr and sets `error` to the file and what is
/// wrong with it (truncated, not a glTF binary, broken accessors...).
std::shared_ptr<const Model> loadModelFile(const std::string& path, std::string& error);
/// Same from bytes already in memory; `name` is used in messages.
std::shared_ptr<const Model> loadModelBytes(const std::vector<std::uint8_t>& bytes, const std::string& name, std::string& error);

} // namespace velox
