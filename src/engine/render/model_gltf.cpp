// The one place that builds tinygltf. stb_image comes from Debian's libstb (linked), so
// only tinygltf's own code is compiled here.
#include <fstream> // tinygltf uses it without including it when built without file access
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "engine/render/mesh.h"
#include "engine/render/model.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velox {

namespace {

// Thrown by the reading and conversion steps below with a message that names the faulty part;
// loadModelBytes catches it and puts the model's name in front.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A model is one self-contained file: no reading of other files named inside it.
bool refuseFileExists(const std::string&, void*) { return false; }
std::string keepPath(const std::string& path, void*) { return path; }
// Appends to err, when one is passed, since earlier messages may already be in it.
bool refuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refers to the outside file '" + path + "' (export a self-contained .glb)";
    return false;
}
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed";
    return false;
}

// glTF is right-handed; the game's axes are x right, y up, z forward (left-handed).
// Mirroring x turns one into the other.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.f), glm::vec3(-1, 1, 1));
// Serves normals as well as positions: a mirror is its own inverse transpose, so lengths and right
// angles survive.
glm::vec3 mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }

/// Reads one accessor's elements as floats (normalised integers scaled to 0..1 or -1..1;
/// colours are always normalised), checking that every byte it names lies inside its
/// buffer.
std::vector<float> readFloats(const tinygltf::Model& m, int accessorIndex, int wantComponents, const char* what) {
    // Indices come straight from the file, so accessor, view and buffer are each range-checked
    // before use, and a failure names the attribute being read.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size()))
        throw ModelError(std::string(what) + " names accessor " + std::to_string(accessorIndex) + ", which does not exist");
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessorIndex)];
    if (a.sparse.isSparse) throw ModelError(std::string(what) + " uses a sparse accessor, which is not supported");
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // tinygltf returns -1 for types it does not know, which would break the size arithmetic below.
    if (comps <= 0 || compSize <= 0) throw ModelError(std::string(what) + " has an unknown element type");
    if (wantComponents > 0 && comps != wantComponents && !(wantComponents == 4 && comps == 3))
        throw ModelError(std::string(what) + " has " + std::to_string(comps) + " components per element, expected " + std::to_string(wantComponents));
    std::vector<float> out(a.count * static_cast<std::size_t>(comps), 0.f);
    if (a.bufferView < 0) return out; // all zeros, as glTF says
    if (a.bufferView >= static_cast<int>(m.bufferViews.size())) throw ModelError(std::string(what) + " names a buffer view that does not exist");
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) throw ModelError(std::string(what) + " names a buffer that does not exist");
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t elemSize = static_cast<std::size_t>(comps * compSize);
    // A stride of 0 means tightly packed elements; interleaved data steps over the other
    // attributes between them.
    const std::size_t stride = view.byteStride ? view.byteStride : elemSize;
    if (view.byteOffset + view.byteLength > data.size()) throw ModelError(std::string(what) + ": its buffer view runs past the end of the buffer");
    // The last element needs only its own size, not a whole stride: 3 elements of 12 bytes at
    // stride 16 end at 16 * 2 + 12 = 44.
    if (a.count > 0 && a.byteOffset + stride * (a.count - 1) + elemSize > view.byteLength)
        throw ModelError(std::string(what) + ": its accessor runs past the end of its buffer view");
    const unsigned char* base = data.data() + view.byteOffset + a.byteOffset;
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* e = base + stride * i;
        for (int c = 0; c < comps; ++c) {
            const unsigned char* p = e + c * compSize;
            float v = 0;
            switch (a.componentType) {
            // Copied through memcpy, as nothing here checks that p is aligned for a float.
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
            // Scaled, a byte of 51 gives 0.2; unscaled, it stays 51.
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized || wantComponents == 4 ? *p / 255.f : *p; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p, 2);
                v = a.normalized || wantComponents == 4 ? s / 65535.f : s;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float raw = *reinterpret_cast<const std::int8_t*>(p);
                // Dividing by 127 sends -128 to about -1.008, so the result is clamped to -1.
                v = a.normalized ? std::max(raw / 127.f, -1.f) : raw;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p, 2);
                v = a.normalized ? std::max(s / 32767.f, -1.f) : static_cast<float>(s);
                break;
            }
            default: throw ModelError(std::string(what) + " has a component type this loader does not read");
            }
            // NaN or infinity, possible only in float data, would spread into bounds and normals.
            if (!std::isfinite(v)) throw ModelError(std::string(what) + " holds a value that is not a number");
            out[i * static_cast<std::size_t>(comps) + static_cast<std::size_t>(c)] = v;
        }
    }
    if (wantComponents == 4 && comps == 3) { // RGB colours: add an opaque alpha
        std::vector<float> rgba(a.count * 4, 1.f);
        for (std::size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < 3; ++c) rgba[i * 4 + static_cast<std::size_t>(c)] = out[i * 3 + static_cast<std::size_t>(c)];
        return rgba;
    }
    return out;
}

// Returns indices counted from 0 within one part, each checked to be smaller than vertexCount;
// convertMesh adds the part's offset and uses them without further checks. The caller must pass an
// accessor index of 0 or more.
std::vector<std::uint32_t> readIndices(const tinygltf::Model& m, int accessorIndex, std::size_t vertexCount, const std::string& what) {
    if (accessorIndex >= static_cast<int>(m.accessors.size()))
        throw ModelError(what + " indices name accessor " + std::to_string(accessorIndex) + ", which does not exist");
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessorIndex)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw ModelError(what + " indices are not unsigned integers");
    std::vector<std::uint32_t> out;
    out.reserve(a.count);
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        // Read as raw 32-bit words (floats would lose large indices).
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) throw ModelError(what + " indices name no buffer view");
        const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) throw ModelError(what + " indices name no buffer");
        const auto& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
        const std::size_t stride = view.byteStride ? view.byteStride : 4;
        if (view.byteOffset + view.byteLength > data.size() || (a.count > 0 && a.byteOffset + stride * (a.count - 1) + 4 > view.byteLength))
            throw ModelError(what + " indices run past the end of their buffer");
        for (std::size_t i = 0; i < a.count; ++i) {
            std::uint32_t v;
            std::memcpy(&v, data.data() + view.byteOffset + a.byteOffset + stride * i, 4);
            out.push_back(v);
        }
    } else {
        // Bytes and shorts can go through float, which holds every integer up to 16777216 exactly;
        // their largest is 65535.
        for (float f : readFloats(m, accessorIndex, 1, (what + " indices").c_str())) out.push_back(static_cast<std::uint32_t>(f));
    }
    for (std::uint32_t i : out)
        if (i >= vertexCount) throw ModelError(what + " has an index past its vertices");
    return out;
}

// glTF colours are linear; the game's colours (and so its meshes' vertex colours) are
// written as seen on screen (sRGB), and the renderer linearises them.
float toDisplay(float linear) {
    // Clamped first, because a factor times a vertex colour can leave 0..1, and pow of a negative
    // number would give NaN here.
    linear = std::clamp(linear, 0.f, 1.f);
    // The sRGB curve: straight near black, a power above that. Linear 0.5 comes out as about
    // 0.735.
    return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.f / 2.4f) - 0.055f;
}

/// The picture a material shows as its base colour, converted once per image.
std::shared_ptr<const ModelPicture> pictureOf(const tinygltf::Model& m, int material, std::vector<std::shared_ptr<const ModelPicture>>& cache) {
    // Follows material to texture to image. A missing or broken link gives nullptr, not an error,
    // so the model still loads and only goes without the picture. The cache needs one slot per
    // image.
    if (material < 0 || material >= static_cast<int>(m.materials.size())) return nullptr;
    const int texture = m.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorTexture.index;
    if (texture < 0 || texture >= static_cast<int>(m.textures.size())) return nullptr;
    const int source = m.textures[static_cast<std::size_t>(texture)].source;
    if (source < 0 || source >= static_cast<int>(m.images.size())) return nullptr;
    // Slots go by image, so materials that share an image share one ModelPicture and one id.
    auto& cached = cache[static_cast<std::size_t>(source)];
    if (cached) return cached;
    const tinygltf::Image& img = m.images[static_cast<std::size_t>(source)];
    // stb hands 8-bit pictures over as RGBA; anything else (16-bit) is drawn without.
    if (img.bits != 8 || img.component != 4 || img.width <= 0 || img.height <= 0 ||
        img.image.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4)
        return nullptr;
    // Static, so ids keep counting across models and pictures of different files stay apart; the
    // first is 1, as 0 is the default of an unfilled ModelPicture.
    static std::uint64_t nextId = 1;
    auto picture = std::make_shared<ModelPicture>();
    picture->width = img.width;
    picture->height = img.height;
    picture->rgba = img.image;
    picture->id = nextId++;
    cached = picture;
    return cached;
}

// Merges the triangle parts of a glTF mesh into one Mesh, each part's vertices following the
// previous part's. Parts that differ in material keep their base colour because it is baked into
// the vertices. The count is added to triangles, so the caller starts it at 0.
std::shared_ptr<const Mesh> convertMesh(const tinygltf::Model& m, int meshIndex, int& triangles) {
    const tinygltf::Mesh& src = m.meshes.at(static_cast<std::size_t>(meshIndex));
    auto mesh = std::make_shared<Mesh>();
    const std::string name = "mesh '" + src.name + "'";
    for (const tinygltf::Primitive& prim : src.primitives) {
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue; // lines and points are not drawn
        const auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) throw ModelError(name + " has a part without positions");
        const std::vector<float> p = readFloats(m, pos->second, 3, (name + " positions").c_str());
        const std::size_t n = p.size() / 3;
        std::vector<float> nrm, col, uv;
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) nrm = readFloats(m, it->second, 3, (name + " normals").c_str());
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) uv = readFloats(m, it->second, 2, (name + " texture coordinates").c_str());
        if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end()) col = readFloats(m, it->second, 4, (name + " colours").c_str());
        glm::vec4 factor(1.f);
        if (prim.material >= 0 && prim.material < static_cast<int>(m.materials.size())) {
            const auto& f = m.materials[static_cast<std::size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) factor = glm::vec4(f[0], f[1], f[2], f[3]);
        }
        // An empty array means the attribute is absent. Otherwise the sizes must match exactly,
        // since the vertex loop indexes all of them by i.
        if (nrm.size() != 0 && nrm.size() != n * 3) throw ModelError(name + " has a different number of normals and positions");
        if (col.size() != 0 && col.size() != n * 4) throw ModelError(name + " has a different number of colours and positions");
        if (uv.size() != 0 && uv.size() != n * 2) throw ModelError(name + " has a different number of texture coordinates and positions");
        std::vector<std::uint32_t> idx;
        if (prim.indices >= 0) idx = readIndices(m, prim.indices, n, name);
        else
            for (std::uint32_t i = 0; i < n; ++i) idx.push_back(i);
        if (idx.size() % 3) throw ModelError(name + " has a triangle list that does not divide by three");
        // Indices count from the part's own first vertex: after a part of 24 vertices, index 0 of
        // the next becomes 24.
        const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            MeshVertex v;
            v.position = mirror({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
            if (!nrm.empty()) v.normal = mirror({nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]});
            if (!uv.empty()) v.uv = {uv[i * 2], uv[i * 2 + 1]};
            // Factor and vertex colour are multiplied while both are linear; converting first
            // would give a different product. Alpha is not a light value, so it is only clamped.
            glm::vec4 c = factor;
            if (!col.empty()) c *= glm::vec4(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
            v.colour = glm::vec4(toDisplay(c.r), toDisplay(c.g), toDisplay(c.b), std::clamp(c.a, 0.f, 1.f));
            mesh->vertices.push_back(v);
        }
        // glTF faces turn counter-clockwise seen from outside; mirrored, they turn
        // clockwise, which is the game's own way (its meshes and its camera agree on it).
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) mesh->triangle(first + idx[t], first + idx[t + 1], first + idx[t + 2]);
        if (nrm.empty()) { // flat normals from the faces
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                MeshVertex* c[3] = {&mesh->vertices[first + idx[t]], &mesh->vertices[first + idx[t + 1]], &mesh->vertices[first + idx[t + 2]]};
                // The faces turn clockwise after mirroring, so the edge to corner 2 comes first in
                // the product to point outward: corners (0, 0, 0), (-1, 0, 0), (0, 1, 0) give (0,
                // 0, 1).
                const glm::vec3 f = glm::cross(c[2]->position - c[0]->position, c[1]->position - c[0]->position);
                const float len = glm::length(f);
                // A triangle with no area has no direction to take, so its corners point up
                // instead of dividing by zero.
                for (MeshVertex* v : c) v->normal = len > 0 ? f / len : glm::vec3(0, 1, 0);
            }
        }
        triangles += static_cast<int>(idx.size() / 3);
    }
    return mesh;
}

// Gives a node's placement relative to its parent in game axes, from either a full matrix or
// separate translation, rotation and scale; a part that is absent keeps its neutral value.
glm::mat4 nodeMatrix(const tinygltf::Node& n) {
    glm::mat4 local(1.f);
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) glm::value_ptr(local)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
    } else {
        glm::vec3 t(0.f), s(1.f);
        glm::quat r(1, 0, 0, 0);
        if (n.translation.size() == 3) t = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
        // glTF writes quaternions as x, y, z, w, while this constructor takes w first: [0, 0, 0,
        // 1] becomes quat(1, 0, 0, 0).
        if (n.rotation.size() == 4) r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        if (n.scale.size() == 3) s = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
        // Scale acts first, then rotation, then translation. Normalising keeps a slightly off
        // quaternion from distorting the node.
        local = glm::translate(glm::mat4(1.f), t) * glm::mat4_cast(glm::normalize(r)) * glm::scale(glm::mat4(1.f), s);
    }
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(glm::value_ptr(local)[i])) throw ModelError("node '" + n.name + "' has a placement that is not a number");
    // The right-hand mirror takes game axes to glTF's and the left-hand one goes back, so a move
    // of (2, 0, 0) becomes (-2, 0, 0). In a chain of nodes the inner mirrors cancel, so
    // worldMatrix can multiply these directly.
    return kMirror * local * kMirror; // the same placement in the game's axes
}

// Builds the Model in order: nodes with their meshes and parent links, then the roots, then the
// loop check. Node indices stay those of the file. Throws on a broken tree, so a returned model
// has links that can be followed.
std::shared_ptr<const Model> convert(const tinygltf::Model& src) {
    auto model = std::make_shared<Model>();
    // Sized up front because a node sets the parent of children that may come later, and the
    // reference to the current node must stay valid.
    model->nodes.resize(src.nodes.size());
    std::vector<std::shared_ptr<const Mesh>> meshes(src.meshes.size());
    std::vector<int> meshTriangles(src.meshes.size(), 0);
    std::vector<std::shared_ptr<const ModelPicture>> pictures(src.images.size());
    for (std::size_t i = 0; i < src.nodes.size(); ++i) {
        const tinygltf::Node& n = src.nodes[i];
        ModelNode& node = model->nodes[i];
        node.name = n.name;
        node.local = nodeMatrix(n);
        if (n.mesh >= static_cast<int>(src.meshes.size())) throw ModelError("node '" + n.name + "' names a mesh that does not exist");
        if (n.mesh >= 0) {
            // Converted on first use, so nodes that name the same mesh share one Mesh and one id.
            auto& cached = meshes[static_cast<std::size_t>(n.mesh)];
            if (!cached) cached = convertMesh(src, n.mesh, meshTriangles[static_cast<std::size_t>(n.mesh)]);
            node.mesh = cached;
            node.triangles = meshTriangles[static_cast<std::size_t>(n.mesh)];
            for (const tinygltf::Primitive& prim : src.meshes[static_cast<std::size_t>(n.mesh)].primitives)
                if ((node.picture = pictureOf(src, prim.material, pictures))) break;
        }
        for (int c : n.children) {
            if (c < 0 || c >= static_cast<int>(src.nodes.size())) throw ModelError("node '" + n.name + "' has a child that does not exist");
            // A parent already set means a second claim on the child, either from another node or
            // twice from this one.
            if (model->nodes[static_cast<std::size_t>(c)].parent != -1 || c == static_cast<int>(i))
                throw ModelError("node '" + src.nodes[static_cast<std::size_t>(c)].name + "' has more than one parent");
            model->nodes[static_cast<std::size_t>(c)].parent = static_cast<int>(i);
            node.children.push_back(c);
        }
    }
    // Roots: the file's scene, or every parentless node when it has none.
    const int sceneIndex = src.defaultScene >= 0 ? src.defaultScene : (src.scenes.empty() ? -1 : 0);
    if (sceneIndex >= static_cast<int>(src.scenes.size())) throw ModelError("the default scene does not exist");
    if (sceneIndex >= 0) {
        // Nodes outside the scene stay in nodes and can be found by name, but whole-model merges
        // skip them, as no root leads there.
        for (int r : src.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            if (r < 0 || r >= static_cast<int>(src.nodes.size())) throw ModelError("the scene names a node that does not exist");
            // A root that is also a child could be merged twice, once as a root and once under its
            // parent.
            if (model->nodes[static_cast<std::size_t>(r)].parent != -1) throw ModelError("the scene's node '" + src.nodes[static_cast<std::size_t>(r)].name + "' is also a child");
            model->roots.push_back(r);
        }
    } else {
        for (std::size_t i = 0; i < model->nodes.size(); ++i)
            if (model->nodes[i].parent == -1) model->roots.push_back(static_cast<int>(i));
    }
    // A loop of children has no root above it: every node must be reachable once.
    for (std::size_t i = 0; i < model->nodes.size(); ++i) {
        // Without a loop, a chain has fewer steps than there are nodes: 3 nodes allow at most 2.
        // More steps than nodes proves a loop, which would keep worldMatrix from ever ending.
        int steps = 0;
        for (int p = model->nodes[i].parent; p != -1; p = model->nodes[static_cast<std::size_t>(p)].parent)
            if (++steps > static_cast<int>(model->nodes.size())) throw ModelError("node '" + model->nodes[i].name + "' is its own ancestor");
    }
    return model;
}

} // namespace

// Checks the header, lets tinygltf parse, then converts. Exceptions from the last two steps are
// caught here, so callers get nullptr and a message; on success error is left empty.
std::shared_ptr<const Model> loadModelBytes(const std::vector<std::uint8_t>& bytes, const std::string& name, std::string& error) {
    error.clear();
    // tinygltf reads the header's lengths as given; check them first so a truncated
    // file is reported as such.
    if (bytes.size() < 20) {
        error = name + ": too short to be a glTF binary (" + std::to_string(bytes.size()) + " bytes)";
        return nullptr;
    }
    if (std::memcmp(bytes.data(), "glTF", 4) != 0) {
        error = name + ": not a glTF binary (no \"glTF\" mark at the start)";
        return nullptr;
    }
    std::uint32_t version = 0, length = 0;
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&length, bytes.data() + 8, 4);
    if (version != 2) {
        error = name + ": glTF binary version " + std::to_string(version) + " (only version 2 is read)";
        return nullptr;
    }
    if (length > bytes.size()) {
        error = name + ": truncated (the header says " + std::to_string(length) + " bytes, the file has " + std::to_string(bytes.size()) + ")";
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    // TINYGLTF_NO_FS leaves tinygltf without file functions of its own, so these stand in for
    // them.
    loader.SetFsCallbacks({&refuseFileExists, &keepPath, &refuseRead, &refuseWrite, nullptr});
    tinygltf::Model src;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadBinaryFromMemory(&src, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = name + ": " + (err.empty() ? std::string("not a valid glTF binary") : err);
        return nullptr;
    }
    try {
        return convert(src);
    } catch (const std::exception& e) {
        error = name + ": " + e.what();
        return nullptr;
    }
}

// Reads the whole file into memory and hands it on with the path as its name in messages. An empty
// file that opens is then refused as too short.
std::shared_ptr<const Model> loadModelFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    // The extra parentheses stop this from being parsed as a function declaration. Stream buffer
    // iterators copy raw bytes, whitespace included.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadModelBytes(bytes, path, error);
}

} // namespace velox
