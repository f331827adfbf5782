// How colliders become Bullet objects and how moved Transforms reach the simulation.

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/grid_mesh_shape.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace velox::physics_detail {

// Tests the origin and all three basis rows, so a NaN or infinity in any component fails the whole
// transform.
bool finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return finite(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

// Folds the version and address of each Transform from `from` up to, but not including, `stop`.
// The address makes a reparenting show even where the versions agree. With the body's Transform as
// `stop`, moving the body leaves its colliders' hashes alone; a collider on the body's own object
// gets the bare seed, which is nonzero and so differs from the 0 that means not placed.
std::uint64_t chainHash(const Transform& from, const Transform* stop) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* t = &from; t && t != stop; t = t->parent()) {
        h = (h ^ t->version()) * 1099511628211ull;
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t))) * 1099511628211ull;
    }
    return h;
}

// A solid inside a body has no object of its own, so the body's stands in for it. Null means the
// collider is not placed.
btCollisionObject* ColliderEntry::bulletObject() const {
    if (object) return object.get();
    if (inCompound()) return owner->rb.get();
    return nullptr;
}

// The search starts at the collider's own object and climbs. A Rigidbody without an entry in this
// world is passed over, and the next one up may claim the collider.
BodyEntry* nearestBody(const WorldState& w, const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (BodyEntry* e = w.entryOf(*rb)) return e;
    return nullptr;
}

BodyEntry* WorldState::entryOf(const Rigidbody& body) const {
    return body.m_entry && body.m_entry->world == this ? body.m_entry : nullptr;
}



// The object's scale moves the centre but stays out of the returned frame, because buildShape
// bakes it into the shape. With centre (0, 1, 0), scale 2 and an unrotated object at (5, 0, 0),
// the origin is (5, 2, 0).
btTransform WorldState::colliderFrame(const Collider& c) const {
    const Transform& t = c.transform();
    const glm::quat r = t.rotation();
    return btTransform(toBt(r), toBt(t.position() + r * (c.center() * t.lossyScale())));
}

// ---- colliders --------------------------------------------------------------------------

void WorldState::addCollider(Collider& collider) {
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->transform = &collider.transform();
    entry->world = this;
    // Ids grow with registration; attach sorts a body's members and triggers by them, so their
    // order does not depend on when each was attached.
    entry->id = nextId++;
    collider.m_entry = entry.get();
    known.insert(&collider);
    colliders.push_back(std::move(entry));
    // Nothing is built here: applyStructure makes the shape and places it.
    structureDirty = true;
}

void WorldState::removeCollider(Collider& collider) {
    ColliderEntry* c = collider.m_entry;
    if (!c || c->world != this) return;
    // Must come before the entry goes, and detach must precede the erase, since Bullet holds raw
    // pointers to the object the entry owns.
    endTriggerContacts(collider);
    detach(*c);
    collider.m_entry = nullptr;
    std::erase_if(colliders, [&](const auto& e) { return e.get() == c; });
}

// Undoes attach and leaves the shape alone. An entry that was never placed passes through
// unharmed.
void WorldState::detach(ColliderEntry& c) {
    if (c.object) {
        if (c.triggerLeaf) {
            triggerTree.remove(c.triggerLeaf);
            ++standaloneTriggersEpoch; // whichever it was: a neighbourhood may hold it
        } else {
            world.removeCollisionObject(c.object.get());
            ++solidsEpoch;
        }
        c.triggerLeaf = nullptr;
        eraseById(contactCounts, c.id);
        c.object.reset();
    }
    if (BodyEntry* b = c.owner) {
        // Members are the solids. One leaving changes the compound, so it is rebuilt without it; a
        // trigger is not part of it and just drops off its list.
        if (std::erase(b->members, &c) > 0) {
            b->memberRemoved = true;
            rebuildCompound(*b);
        }
        std::erase(b->triggers, &c);
    }
    c.owner = nullptr;
    c.childIndex = -1;
    c.poseHash = 0; // not placed
}

// On failure the entry keeps no shape and `valid` stays false. `reported` limits the warning to
// one until a build succeeds. The old shape is freed before the arrays it points into, and the
// caller must have detached the entry first.
bool WorldState::buildShape(ColliderEntry& c) {
    Collider& col = *c.collider;
    c.shape.reset();
    c.meshArrays.reset();
    c.meshEdges.reset();
    c.valid = false;
    Collider::ShapeDesc d;
    std::string problem;
    if (!col.shapeDesc(d, problem)) {
        if (!c.reported) log.warning("{} on '{}': {}; it takes no part", col.typeName(), col.object().name(), problem);
        c.reported = true;
        return false;
    }
    // Extents and radii need positive factors, so a mirrored object uses the absolute scale. The
    // signed one is kept for meshes and for spotting later changes.
    const glm::vec3 s = glm::abs(col.transform().lossyScale());
    c.builtScale = col.transform().lossyScale();
    switch (d.kind) {
    case Collider::ShapeDesc::Kind::Box:
        c.shape = std::make_unique<btBoxShape>(toBt(d.halfExtents * s));
        break;
    case Collider::ShapeDesc::Kind::Sphere:
        c.shape = std::make_unique<btSphereShape>(d.radius * std::max({s.x, s.y, s.z}));
        break;
    case Collider::ShapeDesc::Kind::Capsule: {
        const int a = d.axis;
        // The radius takes the larger scale across the axis, and Bullet's height leaves out the
        // caps. For axis 1, radius 0.5, height 2 and scale (1, 2, 3), the radius is 1.5 and the
        // cylinder 4 - 3 = 1. A height below the two caps gives 0, a ball.
        const float radius = d.radius * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
        const float cylinder = std::max(0.f, d.height * s[a] - 2.f * radius);
        if (a == 0) c.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (a == 2) c.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        else c.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
    }
    case Collider::ShapeDesc::Kind::Mesh: {
        // Signed, so a negative scale mirrors the vertices.
        const glm::vec3 signedScale = c.builtScale;
        c.meshVertices.clear();
        c.meshVertices.reserve(d.vertices->size());
        for (const glm::vec3& v : *d.vertices) c.meshVertices.push_back(toBt(v * signedScale));
        c.meshIndices = *d.indices;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
        // Bullet keeps these pointers and copies nothing, so the entry's vertex and index vectors
        // must stay unchanged while the shape lives.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(c.meshVertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
        part.m_vertexStride = sizeof(btVector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        c.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
        c.meshArrays->addIndexedMesh(part, PHY_INTEGER);
        auto mesh = std::make_unique<GridMeshShape>(c.meshArrays.get());
        c.meshEdges.reset();
        if (d.smoothEdges) {
            c.meshEdges = std::make_unique<btTriangleInfoMap>();
            btGenerateInternalEdgeInfo(mesh.get(), c.meshEdges.get());
        }
        c.shape = std::move(mesh);
        break;
    }
    }
    c.valid = true;
    c.reported = false;
    return true;
}

// Expects a detached entry. A solid under a body becomes a compound child; a trigger, or a solid
// without a body, gets its own object.
void WorldState::attach(ColliderEntry& c, BodyEntry* owner) {
    Collider& col = *c.collider;
    c.owner = owner;
    c.builtTrigger = col.isTrigger();
    // Set before the early returns, so an invalid or refused collider counts as handled and is not
    // attached again on every pass.
    c.poseHash = chainHash(col.transform(), owner ? &owner->body->transform() : nullptr);
    if (!c.valid) return;
    if (owner && dynamic_cast<btBvhTriangleMeshShape*>(c.shape.get())) {
        if (!c.reported)
            log.warning("{} on '{}' belongs to the Rigidbody of '{}': mesh colliders are static only; it takes no part",
                        col.typeName(), col.object().name(), owner->body->object().name());
        c.reported = true;
        return;
    }
    // Measured from the centre of mass, where Bullet puts a body's origin.
    if (owner) c.localInBody = comFrame(*owner).inverse() * colliderFrame(col);
    if (owner && !c.builtTrigger) {
        auto at = std::find_if(owner->members.begin(), owner->members.end(), [&](ColliderEntry* m) { return m->id > c.id; });
        owner->members.insert(at, &c);
        rebuildCompound(*owner);
        return;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(static_cast<int>(EntryKind::Collider));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.meshEdges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK; // seams smoothed as contacts are made
    c.object->setCollisionFlags(flags);
    c.object->setFriction(col.friction());
    c.object->setRestitution(col.restitution());
    c.object->setActivationState(ISLAND_SLEEPING); // moved only by us: no per-step bounds update
    if (owner) {
        auto at = std::find_if(owner->triggers.begin(), owner->triggers.end(), [&](ColliderEntry* m) { return m->id > c.id; });
        owner->triggers.insert(at, &c);
    }
    const btTransform pose = owner ? owner->rb->getWorldTransform() * c.localInBody : colliderFrame(col);
    if (c.builtTrigger) {
        placeObject(c, pose);
    } else {
        c.object->setWorldTransform(pose);
        // The mask holds just the dynamic group, so static solids are not paired with each other.
        world.addCollisionObject(c.object.get(), kStaticGroup, kDynamicGroup);
        ++solidsEpoch;
    }
}

void WorldState::applyStructure() {
    // Placing a collider can mark the structure dirty again (a rebuilt body): loop.
    for (int pass = 0; structureDirty && pass < 4; ++pass) {
        // Cleared before the scan, so a mark made during it brings another pass; four passes at
        // most.
        structureDirty = false;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            ColliderEntry& c = *colliders[i];
            BodyEntry* desired = nearestBody(*this, *c.collider);
            if (c.needsRebuild) {
                // Detaching first takes the object out before its shape is freed. It also zeroes
                // poseHash, so the attach below follows even if the build fails.
                detach(c);
                buildShape(c);
                c.needsRebuild = false;
            }
            if (c.poseHash == 0 || c.owner != desired || c.builtTrigger != c.collider->isTrigger()) {
                detach(c);
                attach(c, desired);
            }
        }
    }
}

// Small moves are applied in place here; a new owner or scale just marks the structure for
// applyStructure.
void WorldState::syncFromTransforms() {
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (chainHash(b.body->transform(), nullptr) != b.poseHash) teleportBody(b);
    }
    for (auto& cp : colliders) {
        ColliderEntry& c = *cp;
        if (!c.owner) {
            // Track pieces and zones stand still: their transforms tell so at once.
            const std::uint32_t stamp = c.transform->placementStamp();
            if (c.placementSeen && stamp == c.placementStamp) continue;
            c.placementStamp = stamp;
            c.placementSeen = true;
        }
        const Transform* stop = c.owner ? &c.owner->body->transform() : nullptr;
        const std::uint64_t h = chainHash(c.collider->transform(), stop);
        if (h == c.poseHash) continue;
        // Stored before the checks below, so each change is dealt with once.
        c.poseHash = h;
        if (nearestBody(*this, *c.collider) != c.owner) {
            structureDirty = true;
            continue;
        }
        // The scale is baked into the shape, so a new pose alone would not do.
        if (c.collider->transform().lossyScale() != c.builtScale) {
            c.needsRebuild = true;
            structureDirty = true;
            continue;
        }
        if (!c.valid) continue;
        if (c.owner) {
            c.localInBody = comFrame(*c.owner).inverse() * colliderFrame(*c.collider);
            if (c.inCompound() && c.childIndex >= 0) {
                // The last argument refits the compound's own bounds; the body's mass properties
                // and its box in the world then follow the moved child.
                c.owner->compound->updateChildTransform(c.childIndex, c.localInBody, true);
                applyMassProps(*c.owner);
                world.updateSingleAabb(c.owner->rb.get());
            } else if (c.object) {
                placeStandalone(c);
            }
        } else if (c.object) {
            placeStandalone(c);
        }
    }
}

} // namespace velox::physics_detail
