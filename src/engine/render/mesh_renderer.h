#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velox {

class Mesh;
struct ModelPicture;

/// Shows a mesh at its object's placement with a material: a colour (times the mesh's
/// vertex colours), an optional texture (a picture under the content folder), lit or not.
/// The mesh is either given from code or built from the `shape` fields: "box" (size),
/// "cylinder" (size.x across, size.y tall), "grid" (size.x by size.z ground, `segments`
/// cells a side, colour and `colourB`), "disc" (size.x across), "ribbon" (a road along
/// `path`, `width` wide, `bank` degrees per point) or "wall" (along `path`, size.y tall,
/// `width` thick), or taken from a 3D model: `model` names a .glb under the content
/// folder and `node` one of its nodes, shown with everything below it in the node's own
/// axes (the object gives the placement); no `node` shows the whole model. A model or
/// node that is missing makes the file that holds the renderer a loading error.
/// An object can ask for a blob shadow: a soft dark disc under it; a mesh marked
/// `isBlobShadow` is itself one (drawn only where quality asks for blob shadows).
/// Lit meshes cast shadows unless `castShadows` is off; ground-like ones (less than 5 cm
/// tall, or facing up everywhere: the ground, a road over hills) never do.
class MeshRenderer : public Component {
    VELOX_COMPONENT(MeshRenderer)
public:
    /// The mesh shown (building it from the shape on first use; nullptr for no shape).
    const std::shared_ptr<const Mesh>& mesh() const;
    /// Shows this mesh instead of the shape.
    void setMesh(std::shared_ptr<const Mesh> mesh);

    const glm::vec4& colour() const { return m_colour; }
    void setColour(const glm::vec4& colour) { m_colour = colour; }
    const std::string& texture() const { return m_texture; }
    void setTexture(std::string picture) { m_texture = std::move(picture); }
    bool unlit() const { return m_unlit; }
    void setUnlit(bool unlit) { m_unlit = unlit; }
    bool blobShadow() const { return m_blobShadow; }
    void setBlobShadow(bool on) { m_blobShadow = on; }
    /// Radius of the blob shadow in metres (0: from the mesh's size).
    float blobShadowSize() const { return m_blobShadowSize; }
    bool isBlobShadow() const { return m_isBlobShadow; }
    bool castShadows() const;
    /// Off: never casts, whatever its shape (land that only ever shades itself).
    void setCastShadows(bool cast) { m_castShadows = cast; }
    const std::string& model() const { return m_model; }
    /// The model node's base colour picture, if it or a node below it has one (the first
    /// found covers the whole shown mesh; drawn where `texture` is empty).
    const std::shared_ptr<const ModelPicture>& modelPicture() const { return m_modelPicture; }
    void setModelPicture(std::shared_ptr<const ModelPicture> picture) { m_modelPicture = std::move(picture); }
    const std::string& node() const { return m_node; }

    std::string validateLoaded() const override;

    /// World-space box around the shown mesh (the object's position when there is none).
    void worldBounds(glm::vec3& min, glm::vec3& max) const;

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    std::string m_shape;
    std::string m_model;
    std::string m_node;
    glm::vec3 m_size{1.f};
    int m_segments = 24;
    std::vector<glm::vec3> m_path;
    std::vector<float> m_bank;
    float m_width = 8;
    bool m_closed = false;
    glm::vec4 m_colour{1.f};
    glm::vec4 m_colourB{0.8f, 0.8f, 0.8f, 1.f};
    std::string m_texture;
    bool m_unlit = false;
    bool m_blobShadow = false;
    float m_blobShadowSize = 0;
    bool m_isBlobShadow = false;
    bool m_castShadows = true;
    mutable std::uint64_t m_flatMesh = 0; // the mesh m_flat was worked out for
    mutable bool m_flat = false;
    mutable std::shared_ptr<const Mesh> m_mesh;
    mutable std::shared_ptr<const ModelPicture> m_modelPicture;
    bool m_meshFromCode = false;
};

} // namespace velox
