// How components become Bullet objects and how Transforms and bodies stay in step.

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace velox::physics_detail {

bool finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return finite(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

std::uint64_t chainHash(const Transform& from, const Transform* stop) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* t = &from; t && t != stop; t = t->parent()) {
        h = (h ^ t->version()) * 1099511628211ull;
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t))) * 1099511628211ull;
    }
    return h;
}

btCollisionObject* ColliderEntry::bulletObject() const {
    if (object) return object.get();
    if (inCompound()) return owner->rb.get();
    return nullptr;
}

BodyEntry* WorldState::entryOf(const Rigidbody& body) const {
    return body.m_entry && body.m_entry->world == this ? body.m_entry : nullptr;
}

namespace {

BodyEntry* nearestBody(const WorldState& w, const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (BodyEntry* e = w.entryOf(*rb)) return e;
    return nullptr;
}

btVector3 defaultInertia(float mass) { return btVector3(mass, mass, mass) / 6.f; } // a 1 m cube

template <typename T>
void eraseById(std::map<std::pair<std::uint64_t, std::uint64_t>, T>& map, std::uint64_t id) {
    for (auto it = map.begin(); it != map.end();)
        it = (it->first.first == id || it->first.second == id) ? map.erase(it) : std::next(it);
}

} // namespace

btTransform WorldState::comFrame(const BodyEntry& b) const {
    const Transform& t = b.body->transform();
    const glm::quat r = t.rotation();
    return btTransform(toBt(r), toBt(t.position() + r * b.com));
}

btTransform WorldState::colliderFrame(const Collider& c) const {
    const Transform& t = c.transform();
    const glm::quat r = t.rotation();
    return btTransform(toBt(r), toBt(t.position() + r * (c.center() * t.lossyScale())));
}

// ---- bodies -----------------------------------------------------------------------------

void WorldState::addBody(Rigidbody& body) {
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.body = &body;
    b.world = this;
    b.id = nextId++;
    b.com = body.m_centerOfMass;
    b.compound = std::make_unique<btCompoundShape>(true);
    btRigidBody::btRigidBodyConstructionInfo info(body.m_mass, nullptr, b.compound.get(), defaultInertia(body.m_mass));
    info.m_linearDamping = 0; // drag is applied by the world itself, per second
    info.m_angularDamping = 0;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(static_cast<int>(EntryKind::Body));
    b.rb->setActivationState(DISABLE_DEACTIVATION);
    b.rb->setCenterOfMassTransform(comFrame(b));
    if (!body.m_useGravity) b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(b.rb.get(), kDynamicGroup, kDynamicGroup | kStaticGroup);
    if (!body.m_useGravity) b.rb->setGravity(btVector3(0, 0, 0));
    b.rb->setLinearVelocity(toBt(body.m_velocity));
    b.rb->setAngularVelocity(toBt(body.m_angularVelocity));
    b.poseHash = chainHash(body.transform(), nullptr);
    b.lastGood = b.rb->getWorldTransform();
    body.m_entry = &b;
    bodies.push_back(std::move(entry));
    if (body.m_isKinematic) applyKinematic(b, true);
    structureDirty = true; // colliders below may now belong to it
}

void WorldState::removeBody(Rigidbody& body) {
    BodyEntry* b = entryOf(body);
    if (!b) return;
    // Its colliders fall back to the next body up or become static at the next update.
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b->members)) detach(*c);
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b->triggers)) detach(*c);
    world.removeRigidBody(b->rb.get());
    eraseById(contactCounts, b->id);
    body.m_velocity = glm::vec3(0.f);
    body.m_angularVelocity = glm::vec3(0.f);
    body.m_entry = nullptr;
    std::erase_if(bodies, [&](const auto& e) { return e.get() == b; });
    structureDirty = true;
}

void WorldState::applyMassProps(BodyEntry& b) {
    if (b.kinematicApplied) return;
    const float mass = b.body->m_mass;
    btVector3 inertia = defaultInertia(mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    b.rb->setMassProps(mass, inertia);
    b.rb->updateInertiaTensor();
}

void WorldState::applyKinematic(BodyEntry& b, bool kinematic) {
    if (b.kinematicApplied == kinematic) return;
    btRigidBody& rb = *b.rb;
    world.removeRigidBody(&rb);
    eraseById(contactCounts, b.id);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    if (kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        b.kinematicApplied = true;
        rb.forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&rb, kStaticGroup, kDynamicGroup);
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.kinematicApplied = false;
        applyMassProps(b);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.activate(true);
        world.addRigidBody(&rb, kDynamicGroup, kDynamicGroup | kStaticGroup);
        if (!b.body->m_useGravity) rb.setGravity(btVector3(0, 0, 0));
    }
    // The body stays exactly where its object is.
    rb.setCenterOfMassTransform(comFrame(b));
    b.lastGood = rb.getWorldTransform();
}

void WorldState::updateCenterOfMass(BodyEntry& b, const glm::vec3& com) {
    const glm::vec3 delta = com - b.com;
    if (delta == glm::vec3(0.f)) return;
    const btVector3 d = toBt(delta);
    for (ColliderEntry* c : b.members) c->localInBody.setOrigin(c->localInBody.getOrigin() - d);
    for (ColliderEntry* c : b.triggers) c->localInBody.setOrigin(c->localInBody.getOrigin() - d);
    for (ColliderEntry* c : b.members) b.compound->updateChildTransform(c->childIndex, c->localInBody, false);
    b.compound->recalculateLocalAabb();
    btTransform t = b.rb->getWorldTransform();
    t.setOrigin(t.getOrigin() + t.getBasis() * d);
    b.rb->setCenterOfMassTransform(t);
    // Contact points remembered in body coordinates move with the new frame.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const bool first = m->getBody0() == b.rb.get();
        if (!first && m->getBody1() != b.rb.get()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            btManifoldPoint& pt = m->getContactPoint(p);
            (first ? pt.m_localPointA : pt.m_localPointB) -= d;
        }
    }
    b.com = com;
    applyMassProps(b);
    world.updateSingleAabb(b.rb.get());
    b.lastGood = b.rb->getWorldTransform();
}

void WorldState::rebuildCompound(BodyEntry& b) {
    btCompoundShape& shape = *b.compound;
    while (shape.getNumChildShapes() > 0) shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    for (std::size_t i = 0; i < b.members.size(); ++i) {
        shape.addChildShape(b.members[i]->localInBody, b.members[i]->shape.get());
        b.members[i]->childIndex = static_cast<int>(i);
    }
    shape.recalculateLocalAabb();
    applyMassProps(b);
    world.updateSingleAabb(b.rb.get());
    if (b.memberRemoved) {
        // Remembered contacts may belong to a collider that is gone.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(), &dispatcher);
        eraseById(contactCounts, b.id);
        b.memberRemoved = false;
    }
}

void WorldState::teleportBody(BodyEntry& b) {
    const btTransform t = comFrame(b);
    if (!finite(t)) {
        log.warning("Rigidbody on '{}': its object was moved to a non-finite place; kept where it was",
                    b.body->object().name());
        writeBack(b);
        return;
    }
    b.rb->setCenterOfMassTransform(t);
    world.updateSingleAabb(b.rb.get());
    b.poseHash = chainHash(b.body->transform(), nullptr);
    b.lastGood = t;
    placeBodyTriggers(b);
}

void WorldState::writeBack(BodyEntry& b) {
    const btTransform& t = b.rb->getWorldTransform();
    const glm::quat r = glm::normalize(toGlm(t.getRotation()));
    Transform& tr = b.body->transform();
    tr.setRotation(r);
    tr.setPosition(toGlm(t.getOrigin()) - r * b.com);
    b.poseHash = chainHash(tr, nullptr);
}

void WorldState::placeBodyTriggers(BodyEntry& b) {
    for (ColliderEntry* c : b.triggers) {
        c->object->setWorldTransform(b.rb->getWorldTransform() * c->localInBody);
        world.updateSingleAabb(c->object.get());
    }
}

void WorldState::placeStandalone(ColliderEntry& c) {
    if (c.owner) {
        c.object->setWorldTransform(c.owner->rb->getWorldTransform() * c.localInBody);
    } else {
        c.object->setWorldTransform(colliderFrame(*c.collider));
    }
    world.updateSingleAabb(c.object.get());
}

// ---- colliders --------------------------------------------------------------------------

void WorldState::addCollider(Collider& collider) {
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->world = this;
    entry->id = nextId++;
    collider.m_entry = entry.get();
    known.insert(&collider);
    colliders.push_back(std::move(entry));
    structureDirty = true;
}

void WorldState::removeCollider(Collider& collider) {
    ColliderEntry* c = collider.m_entry;
    if (!c || c->world != this) return;
    endTriggerContacts(collider);
    detach(*c);
    collider.m_entry = nullptr;
    std::erase_if(colliders, [&](const auto& e) { return e.get() == c; });
}

void WorldState::detach(ColliderEntry& c) {
    if (c.object) {
        world.removeCollisionObject(c.object.get());
        eraseById(contactCounts, c.id);
        c.object.reset();
    }
    if (BodyEntry* b = c.owner) {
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

bool WorldState::buildShape(ColliderEntry& c) {
    Collider& col = *c.collider;
    c.shape.reset();
    c.meshArrays.reset();
    c.valid = false;
    Collider::ShapeDesc d;
    std::string problem;
    if (!col.shapeDesc(d, problem)) {
        if (!c.reported) log.warning("{} on '{}': {}; it takes no part", col.typeName(), col.object().name(), problem);
        c.reported = true;
        return false;
    }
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
        const float radius = d.radius * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
        const float cylinder = std::max(0.f, d.height * s[a] - 2.f * radius);
        if (a == 0) c.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (a == 2) c.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        else c.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
    }
    case Collider::ShapeDesc::Kind::Mesh: {
        const glm::vec3 signedScale = c.builtScale;
        c.meshVertices.clear();
        c.meshVertices.reserve(d.vertices->size());
        for (const glm::vec3& v : *d.vertices) c.meshVertices.push_back(toBt(v * signedScale));
        c.meshIndices = *d.indices;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(c.meshVertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
        part.m_vertexStride = sizeof(btVector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        c.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
        c.meshArrays->addIndexedMesh(part, PHY_INTEGER);
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArrays.get(), true, true);
        break;
    }
    }
    c.valid = true;
    c.reported = false;
    return true;
}

void WorldState::attach(ColliderEntry& c, BodyEntry* owner) {
    Collider& col = *c.collider;
    c.owner = owner;
    c.builtTrigger = col.isTrigger();
    c.poseHash = chainHash(col.transform(), owner ? &owner->body->transform() : nullptr);
    if (!c.valid) return;
    if (owner && dynamic_cast<btBvhTriangleMeshShape*>(c.shape.get())) {
        if (!c.reported)
            log.warning("{} on '{}' belongs to the Rigidbody of '{}': mesh colliders are static only; it takes no part",
                        col.typeName(), col.object().name(), owner->body->object().name());
        c.reported = true;
        return;
    }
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
    c.object->setCollisionFlags(flags);
    c.object->setActivationState(ISLAND_SLEEPING); // moved only by us: no per-step bounds update
    if (owner) {
        auto at = std::find_if(owner->triggers.begin(), owner->triggers.end(), [&](ColliderEntry* m) { return m->id > c.id; });
        owner->triggers.insert(at, &c);
        c.object->setWorldTransform(owner->rb->getWorldTransform() * c.localInBody);
    } else {
        c.object->setWorldTransform(colliderFrame(col));
    }
    if (c.builtTrigger) world.addCollisionObject(c.object.get(), kTriggerGroup, 0);
    else world.addCollisionObject(c.object.get(), kStaticGroup, kDynamicGroup);
}

void WorldState::applyStructure() {
    // Placing a collider can mark the structure dirty again (a rebuilt body): loop.
    for (int pass = 0; structureDirty && pass < 4; ++pass) {
        structureDirty = false;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            ColliderEntry& c = *colliders[i];
            BodyEntry* desired = nearestBody(*this, *c.collider);
            if (c.needsRebuild) {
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

void WorldState::syncFromTransforms() {
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (chainHash(b.body->transform(), nullptr) != b.poseHash) teleportBody(b);
    }
    for (auto& cp : colliders) {
        ColliderEntry& c = *cp;
        const Transform* stop = c.owner ? &c.owner->body->transform() : nullptr;
        const std::uint64_t h = chainHash(c.collider->transform(), stop);
        if (h == c.poseHash) continue;
        c.poseHash = h;
        if (nearestBody(*this, *c.collider) != c.owner) {
            structureDirty = true;
            continue;
        }
        if (c.collider->transform().lossyScale() != c.builtScale) {
            c.needsRebuild = true;
            structureDirty = true;
            continue;
        }
        if (!c.valid) continue;
        if (c.owner) {
            c.localInBody = comFrame(*c.owner).inverse() * colliderFrame(*c.collider);
            if (c.inCompound() && c.childIndex >= 0) {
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
