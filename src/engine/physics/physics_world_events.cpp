// Trigger contacts, collision starts and their delivery to behaviours.

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace velox::physics_detail {

namespace {

BodyEntry* bodyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == static_cast<int>(EntryKind::Body) ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}
ColliderEntry* colliderOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == static_cast<int>(EntryKind::Collider) ? static_cast<ColliderEntry*>(o->getUserPointer())
                                                                          : nullptr;
}
WorldState* worldOf(const btCollisionObject* o) {
    if (BodyEntry* b = bodyOf(o)) return b->world;
    if (ColliderEntry* c = colliderOf(o)) return c->world;
    return nullptr;
}
std::uint64_t idOf(const btCollisionObject* o) {
    if (BodyEntry* b = bodyOf(o)) return b->id;
    if (ColliderEntry* c = colliderOf(o)) return c->id;
    return 0;
}

void contactStarted(btPersistentManifold* const& m) {
    if (WorldState* w = worldOf(m->getBody0()); w && w == worldOf(m->getBody1())) w->onContactStarted(m);
}
void contactEnded(btPersistentManifold* const& m) {
    if (WorldState* w = worldOf(m->getBody0()); w && w == worldOf(m->getBody1())) w->onContactEnded(m);
}

/// Which colliders overlap one trigger now.
struct TriggerTest : btCollisionWorld::ContactResultCallback {
    TriggerTest(const WorldState& w, const ColliderEntry& t) : world(w), trigger(t) {}
    const WorldState& world;
    const ColliderEntry& trigger;
    std::vector<ColliderEntry*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == trigger.object.get() || worldOf(o) != &world) return false;
        if (BodyEntry* b = bodyOf(o)) return b != trigger.owner; // a body's own colliders never count
        const ColliderEntry* c = colliderOf(o);
        if (!trigger.owner) return c->owner != nullptr; // two static things never meet
        return c->owner != trigger.owner;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        const bool triggerFirst = w0->getCollisionObject() == trigger.object.get();
        ColliderEntry* c = world.resolve(triggerFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                         triggerFirst ? i1 : i0);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

void collectReceivers(Collider& c, std::vector<Behaviour*>& out) {
    out.clear();
    auto add = [&](Object& o) {
        for (const auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.push_back(b);
    };
    add(c.object());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) add(rb->object());
}

bool receives(const Behaviour& b) { return b.isLive() && b.hasStarted() && !b.object().isDestroyed(); }

btDefaultCollisionConstructionInfo poolSizes() {
    // Room for a race (four cars, each part against the track, the other cars and the
    // queries of a step) rather than Bullet's thousands: beyond it, Bullet takes more
    // from the heap as it goes.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

/// A new contact on a mesh triangle: where it lies on an edge the triangle shares with a
/// neighbour, its normal is turned to the surface's, so a body sliding across the joins
/// of a wall or road is never stopped by them.
bool smoothMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                       const btCollisionObjectWrapper* w1, int part1, int index1) {
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    return true;
}

/// A contact bounces as much as the bouncier of its two surfaces (Bullet multiplies them,
/// so a surface could never bounce a body whose own restitution is 0).
btScalar bouncierSurface(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

} // namespace

WorldState::WorldState(Scene& s)
    : scene(s), log(s.engine().log()), config(poolSizes()), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    gContactStartedCallback = &contactStarted;
    gContactEndedCallback = &contactEnded;
    gContactAddedCallback = &smoothMeshContact;
    gCalculateCombinedRestitutionCallback = &bouncierSurface;
    world.setGravity(toBt(gravity));
    world.setForceUpdateAllAabbs(false);
}

WorldState::~WorldState() {
    // Bullet objects leave the world while the entries they point at still exist.
    for (auto& c : colliders) {
        if (c->object && !c->triggerLeaf) world.removeCollisionObject(c->object.get());
        c->object.reset();
    }
    for (auto& b : bodies) world.removeRigidBody(b->rb.get());
    colliders.clear();
    bodies.clear();
}

ColliderEntry* WorldState::resolve(const btCollisionObject* object, int childIndex) const {
    if (worldOf(object) != this) return nullptr;
    if (ColliderEntry* c = colliderOf(object)) return c;
    BodyEntry* b = bodyOf(object);
    if (!b || b->members.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->members.size())) return b->members[childIndex];
    return b->members.front();
}

void WorldState::triggersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out) {
    struct Collect : btDbvt::ICollide {
        explicit Collect(std::vector<ColliderEntry*>& o) : out(o) {}
        std::vector<ColliderEntry*>& out;
        void Process(const btDbvtNode* leaf) override { out.push_back(static_cast<ColliderEntry*>(leaf->data)); }
    } collect(out);
    triggerTree.collideTVNoStackAlloc(triggerTree.m_root, btDbvtVolume::FromMM(lo, hi), treeStack, collect);
}

void WorldState::updateTriggers() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Collider*, Collider*>> now;
    // What trigger t overlaps: one other object, or (null) everything in Bullet's world.
    auto test = [&](ColliderEntry& t, btCollisionObject* other) {
        TriggerTest test(*this, t);
        if (other) world.contactPairTest(t.object.get(), other, test);
        else world.contactTest(t.object.get(), test);
        for (ColliderEntry* o : test.found) {
            const bool first = t.id < o->id;
            now.emplace(std::make_pair(first ? t.id : o->id, first ? o->id : t.id),
                        first ? std::make_pair(t.collider, o->collider) : std::make_pair(o->collider, t.collider));
        }
    };
    // Every meeting has a body or a trigger a body carries on one side (two static things
    // never meet), and their boxes find the triggers near them in the trigger tree: a
    // trigger far from every car costs nothing. A carried trigger looks at Bullet's world
    // (bodies and static solids) itself. Two triggers test each other both ways.
    std::vector<ColliderEntry*> near;
    triggerTree.optimizeIncremental(1); // a pass a step keeps the tree tight as carried triggers move
    for (auto& b : bodies) {
        const btBroadphaseProxy* box = b->rb->getBroadphaseHandle();
        near.clear();
        triggersNear(box->m_aabbMin, box->m_aabbMax, near);
        for (ColliderEntry* t : near)
            if (!t->owner) test(*t, b->rb.get());
        for (ColliderEntry* c : b->triggers) {
            if (!c->triggerLeaf) continue;
            test(*c, nullptr);
            near.clear();
            triggersNear(c->triggerLeaf->volume.Mins(), c->triggerLeaf->volume.Maxs(), near);
            for (ColliderEntry* t : near) {
                if (t->owner == c->owner) continue;
                test(*c, t->object.get());
                test(*t, c->object.get());
            }
        }
    }
    for (const auto& [key, pair] : triggerPairs)
        if (!now.count(key)) stepEvents.push_back({PendingEvent::Type::TriggerExit, pair.first, pair.second, key.first, key.second});
    for (const auto& [key, pair] : now)
        if (!triggerPairs.count(key)) stepEvents.push_back({PendingEvent::Type::TriggerEnter, pair.first, pair.second, key.first, key.second});
    triggerPairs = std::move(now);
}

void WorldState::endTriggerContacts(Collider& collider) {
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->second.first == &collider || it->second.second == &collider) {
            pending.push_back({PendingEvent::Type::TriggerExit, it->second.first, it->second.second, it->first.first, it->first.second});
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
}

void WorldState::onContactStarted(btPersistentManifold* m) {
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const std::uint64_t id0 = idOf(o0), id1 = idOf(o1);
    if (++contactCounts[{std::min(id0, id1), std::max(id0, id1)}] != 1 || m->getNumContacts() == 0) return;
    const btManifoldPoint& pt = m->getContactPoint(0);
    ColliderEntry* a = resolve(o0, pt.m_index0);
    ColliderEntry* b = resolve(o1, pt.m_index1);
    if (!a || !b) return;
    PendingEvent e;
    e.type = PendingEvent::Type::Collision;
    e.a = a->collider;
    e.b = b->collider;
    e.orderA = a->id;
    e.orderB = b->id;
    if (const btRigidBody* r = btRigidBody::upcast(o0)) e.velocityA = toGlm(r->getLinearVelocity());
    if (const btRigidBody* r = btRigidBody::upcast(o1)) e.velocityB = toGlm(r->getLinearVelocity());
    e.point = toGlm(pt.getPositionWorldOnB());
    e.normalOnB = toGlm(pt.m_normalWorldOnB);
    stepEvents.push_back(e);
}

void WorldState::onContactEnded(btPersistentManifold* m) {
    const std::uint64_t id0 = idOf(m->getBody0()), id1 = idOf(m->getBody1());
    auto it = contactCounts.find({std::min(id0, id1), std::max(id0, id1)});
    if (it != contactCounts.end() && --it->second <= 0) contactCounts.erase(it);
}

void WorldState::forgetCollider(Collider& collider) {
    // Waiting events that name it go out now: it is about to disappear.
    std::vector<PendingEvent> now;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->a == &collider || it->b == &collider) {
            now.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    deliver(now);
    known.erase(&collider);
}

void WorldState::deliver(std::vector<PendingEvent>& events) {
    std::vector<Behaviour*> receivers;
    for (const PendingEvent& e : events) {
        if (!known.count(e.a) || !known.count(e.b)) continue;
        for (int side = 0; side < 2; ++side) {
            if (!known.count(e.a) || !known.count(e.b)) break; // gone in a handler
            Collider& self = side == 0 ? *e.a : *e.b;
            Collider& other = side == 0 ? *e.b : *e.a;
            collectReceivers(self, receivers);
            if (e.type == PendingEvent::Type::Collision) {
                Collision c;
                c.collider = &other;
                c.rigidbody = other.attachedRigidbody();
                c.thisCollider = &self;
                c.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                c.point = e.point;
                c.normal = side == 0 ? e.normalOnB : -e.normalOnB;
                for (Behaviour* b : receivers)
                    if (receives(*b)) b->onCollision(c);
            } else {
                const bool enter = e.type == PendingEvent::Type::TriggerEnter;
                for (Behaviour* b : receivers)
                    if (receives(*b)) enter ? b->onTriggerEnter(other) : b->onTriggerExit(other);
            }
        }
    }
}

} // namespace velox::physics_detail
