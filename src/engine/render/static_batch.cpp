/*
 * Merges the still, opaque meshes under an object into shared ones. onStart calls merge when a
 * drawing renderer exists; merge filters the mesh renderers below, groups them by a key of look
 * and ground square, and replaces each group of two or more with one new object. The originals are
 * disabled, not destroyed, so a second merge passes over them.
 */
#include "engine/render/static_batch.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace velox {

void StaticBatch::describe(Describe& d) { d.field("cellSize", &StaticBatch::cellSize).range(1); }

namespace {

/// Whether `object` or an object between it and `root` carries a behaviour (a thing that
/// may move it or change how it looks).
bool mayChange(const Object& object, const Object& root) {
    // Walks up from the object to the root, and the nearest behaviour decides. One on the root
    // itself does not count, since the StaticBatch sits there and would otherwise rule out
    // everything below it.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components())
            if (dynamic_cast<const Behaviour*>(c.get())) return &t->object() != &root;
        if (&t->object() == &root) break;
    }
    return false;
}

/// What a merged mesh shares: the look of every part, and the square of ground it is in.
using BatchKey = std::tuple<std::string, const void*, float, float, float, float, bool, bool, long, long>;

BatchKey keyOf(const MeshRenderer& r, float cellSize) {
    glm::vec3 lo, hi;
    r.worldBounds(lo, hi);
    // The middle of the world bounds picks the square, so a mesh that straddles a border belongs
    // wholly to one side.
    const glm::vec3 mid = (lo + hi) * 0.5f;
    const glm::vec4& c = r.colour();
    return {r.texture(), r.modelPicture().get(), c.r, c.g, c.b, c.a, r.unlit(), r.castShadows(),
            std::lround(std::floor(mid.x / cellSize)), std::lround(std::floor(mid.z / cellSize))};
}

} // namespace

void StaticBatch::onStart() {
    const auto* renderer = engine()->service<Renderer>();
    if (renderer && !renderer->isNull()) merge();
}

int StaticBatch::merge() {
    std::vector<MeshRenderer*> parts;
    object().getComponentsInChildren(parts);
    std::map<BatchKey, std::vector<MeshRenderer*>> groups;
    for (MeshRenderer* r : parts) {
        if (!r->enabled() || r->isBlobShadow() || r->blobShadow() || r->colour().a < 0.999f || mayChange(r->object(), object()))
            continue;
        const auto& mesh = r->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        groups[keyOf(*r, cellSize)].push_back(r);
    }
    int made = 0;
    for (auto& [key, members] : groups) {
        if (members.size() < 2) continue; // nothing to gain
        auto merged = std::make_shared<Mesh>();
        // Each part's current world matrix is baked into the vertices, so the batch does not
        // follow later moves of the originals or their parent.
        for (const MeshRenderer* r : members) merged->appendPlaced(*r->mesh(), r->transform().localToWorldMatrix());
        Object& batch = scene()->createObject(fmt::format("{}_Batch_{:02}", object().name(), made++));
        batch.setLayer(object().layer());
        auto& look = batch.addComponent<MeshRenderer>();
        // The key holds every look property copied below, so the first member can stand for the
        // whole group.
        const MeshRenderer& first = *members.front();
        look.setMesh(std::move(merged));
        look.setTexture(first.texture());
        look.setModelPicture(first.modelPicture());
        look.setColour(first.colour());
        look.setUnlit(first.unlit());
        look.setCastShadows(first.castShadows());
        // Without this the originals would be drawn on top of the merged copy.
        for (MeshRenderer* r : members) r->setEnabled(false);
    }
    return made;
}

} // namespace velox
