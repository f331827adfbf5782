// Trigger contacts, collision starts and their delivery to behaviours.

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/object.h"
#include "engine/physics/box_overlap.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/grid_mesh_shape.h"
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

/// What the boxes of a box trigger and of the parts of something it may meet already
/// tell, before the exact test: that no part can touch the trigger (an axis of the
/// trigger or of the world parts it from every part's box), or that every part lies
/// inside it (each part's box does, by a clear margin). Only otherwise does the exact
/// test have to decide; where it is skipped it could not have said anything else.
enum class BoxVerdict { Apart, Inside, Unsure };

bool isBox(const btCollisionObject& o) { return o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE; }
btVector3 boxHalfExtents(const btCollisionObject& box) {
    return static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
}

struct BoxParts {
    explicit BoxParts(const btCollisionObject& box)
        : h(boxHalfExtents(box)), r(box.getWorldTransform().getBasis()), c(box.getWorldTransform().getOrigin()) {}
    btVector3 h;    ///< half extents
    btMatrix3x3 r;  ///< columns: the trigger's axes
    btVector3 c;
    bool allApart = true, allInside = true;

    void add(const btCollisionShape& shape, const btTransform& pose) {
        constexpr btScalar kClear = btScalar(1e-3); // metres: nearer than this, the exact test decides
        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        const btVector3 a = (lo + hi) * btScalar(0.5) - c, e = (hi - lo) * btScalar(0.5);
        bool apart = false, inside = true;
        for (int k = 0; k < 3; ++k) {
            // Along world axis k, and along the trigger's axis k.
            const btScalar reachWorld = e[k] + std::abs(r[k][0]) * h[0] + std::abs(r[k][1]) * h[1] + std::abs(r[k][2]) * h[2];
            const btScalar along = r[0][k] * a[0] + r[1][k] * a[1] + r[2][k] * a[2];
            const btScalar partReach = std::abs(r[0][k]) * e[0] + std::abs(r[1][k]) * e[1] + std::abs(r[2][k]) * e[2];
            apart = apart || std::abs(a[k]) > reachWorld + kClear || std::abs(along) > h[k] + partReach + kClear;
            inside = inside && std::abs(along) + partReach < h[k] - kClear;
        }
        allApart = allApart && apart;
        allInside = allInside && inside;
    }
    BoxVerdict verdict() const { return allApart ? BoxVerdict::Apart : allInside ? BoxVerdict::Inside : BoxVerdict::Unsure; }
};

/// A box trigger and a body's solid parts.
BoxVerdict bodyAgainstBox(const btCollisionObject& box, const BodyEntry& body) {
    if (!isBox(box) || !body.compound) return BoxVerdict::Unsure;
    BoxParts parts(box);
    const btTransform& pose = body.rb->getWorldTransform();
    for (int i = 0; i < body.compound->getNumChildShapes(); ++i)
        parts.add(*body.compound->getChildShape(i), pose * body.compound->getChildTransform(i));
    return parts.verdict();
}

/// The parts of a body that touch a box trigger, told from the shapes themselves (boxes
/// and capsules: a car's parts); nothing where a part is of another shape.
std::optional<std::vector<ColliderEntry*>> partsMeetingBox(const btCollisionObject& box, const BodyEntry& body) {
    if (!isBox(box) || !body.compound || body.compound->getNumChildShapes() != static_cast<int>(body.members.size()))
        return std::nullopt;
    const btVector3 half = boxHalfExtents(box);
    const btTransform& pose = body.rb->getWorldTransform();
    std::vector<ColliderEntry*> meeting;
    for (int i = 0; i < body.compound->getNumChildShapes(); ++i) {
        const std::optional<bool> meets =
            meetsBox(*body.compound->getChildShape(i), pose * body.compound->getChildTransform(i), half, box.getWorldTransform());
        if (!meets) return std::nullopt;
        if (*meets) meeting.push_back(body.members[static_cast<std::size_t>(i)]);
    }
    return meeting;
}

/// Whether two triggers touch, where one is a box and the other a box or a capsule.
std::optional<bool> triggersMeet(const btCollisionObject& a, const btCollisionObject& b) {
    if (isBox(a)) return meetsBox(*b.getCollisionShape(), b.getWorldTransform(), boxHalfExtents(a), a.getWorldTransform());
    if (isBox(b)) return meetsBox(*a.getCollisionShape(), a.getWorldTransform(), boxHalfExtents(b), b.getWorldTransform());
    return std::nullopt;
}

/// Two triggers: each box among them judged against the other's box (a small box
/// beside a large turned one is told apart by the small one's axes).
BoxVerdict triggersAgainst(const btCollisionObject& a, const btCollisionObject& b) {
    BoxVerdict verdict = BoxVerdict::Unsure;
    for (const auto& [box, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (!isBox(*box) || verdict != BoxVerdict::Unsure) continue;
        BoxParts parts(*box);
        parts.add(*other->getCollisionShape(), other->getWorldTransform());
        verdict = parts.verdict();
    }
    return verdict;
}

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
    dispatcher.setNearCallback(&GridMeshShape::nearCallback);
    // Bodies' broadphase boxes cover where they are, not also where they are heading:
    // contacts are found from where they are anyway, and a car's swept box left its
    // place in the broadphase tree on every step.
    world.getDispatchInfo().m_useContinuous = false;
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

void WorldState::standaloneTriggersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out) {
    // The tree walk's own test, leaf box against the box asked about, on a short list.
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    auto from = [&](const TriggerNeighbourhood& n) {
        for (ColliderEntry* t : n.triggers)
            if (Intersect(t->triggerLeaf->volume, box)) out.push_back(t);
    };
    for (const TriggerNeighbourhood& n : triggerNeighbourhoods)
        if (n.epoch == standaloneTriggersEpoch && n.box.Contain(box)) {
            from(n);
            return;
        }
    TriggerNeighbourhood& n = triggerNeighbourhoods[nextTriggerNeighbourhood];
    nextTriggerNeighbourhood = (nextTriggerNeighbourhood + 1) % triggerNeighbourhoods.size();
    const btVector3 margin(kTriggerNeighbourhoodMargin, kTriggerNeighbourhoodMargin, kTriggerNeighbourhoodMargin);
    n.epoch = standaloneTriggersEpoch;
    n.box = btDbvtVolume::FromMM(lo - margin, hi + margin);
    n.triggers.clear();
    triggersNear(lo - margin, hi + margin, n.triggers);
    std::erase_if(n.triggers, [](const ColliderEntry* t) { return t->owner != nullptr; });
    from(n);
}

void WorldState::updateTriggers() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Collider*, Collider*>> now;
    // What trigger t overlaps: one other object, or (null) everything in Bullet's world.
    auto record = [&](ColliderEntry& t, const std::vector<ColliderEntry*>& found) {
        for (ColliderEntry* o : found) {
            const bool first = t.id < o->id;
            now.emplace(std::make_pair(first ? t.id : o->id, first ? o->id : t.id),
                        first ? std::make_pair(t.collider, o->collider) : std::make_pair(o->collider, t.collider));
        }
    };
    auto test = [&](ColliderEntry& t, btCollisionObject* other) {
        TriggerTest test(*this, t);
        if (other) world.contactPairTest(t.object.get(), other, test);
        else world.contactTest(t.object.get(), test);
        record(t, test.found);
    };
    // A trigger a body carries against Bullet's world: the bodies and the solids near it
    // whose boxes meet its box, each by the exact pair test (as Bullet's own world test
    // does, without its broadphase walk); a mesh none of whose triangles lies near it
    // cannot touch it and is passed over. The static solids come from the ray grid, where
    // a mesh placed as built shows up only through triangles near the box.
    auto testWorld = [&](ColliderEntry& t) {
        btVector3 lo, hi;
        t.object->getCollisionShape()->getAabb(t.object->getWorldTransform(), lo, hi);
        TriggerTest probe(*this, t);
        auto consider = [&](btCollisionObject& o, bool trianglesNear) {
            const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
            if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) return;
            if (!probe.needsCollision(o.getBroadphaseHandle())) return;
            // (The grid has told already for a mesh it met triangle by triangle.)
            const auto* mesh = trianglesNear ? nullptr : GridMeshShape::of(*o.getCollisionShape());
            if (mesh) {
                const btScalar slack = mesh->getMargin() + kTriggerMeshReach;
                btVector3 meshLo, meshHi;
                btTransformAabb(lo, hi, slack, o.getWorldTransform().inverse(), meshLo, meshHi);
                if (!mesh->meetsAnyTriangle(meshLo, meshHi)) return;
            }
            world.contactPairTest(t.object.get(), &o, probe);
        };
        for (auto& body : bodies) consider(*body->rb, false);
        StaticRayGrid& grid = staticRayGrid();
        const btScalar reach = grid.largestMeshMargin() + kTriggerMeshReach;
        const btCollisionObject* last = nullptr;
        grid.search(lo - btVector3(reach, reach, reach), hi + btVector3(reach, reach, reach),
                    [&](const btCollisionObject& o, const GridMeshShape* mesh, int) {
                        if (&o != last) consider(const_cast<btCollisionObject&>(o), mesh != nullptr); // a mesh once
                        last = &o;
                        return true;
                    });
        record(t, probe.found);
    };
    // A static trigger and a body: the boxes settle most steps (a car well inside an
    // area, or beside a zone whose turned box only its own box reaches).
    auto testBody = [&](ColliderEntry& t, BodyEntry& b) {
        switch (bodyAgainstBox(*t.object, b)) {
        case BoxVerdict::Apart: return;
        case BoxVerdict::Inside: record(t, b.members); return;
        case BoxVerdict::Unsure:
            if (const auto meeting = partsMeetingBox(*t.object, b)) record(t, *meeting);
            else test(t, b.rb.get());
            return;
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
        standaloneTriggersNear(box->m_aabbMin, box->m_aabbMax, near);
        for (ColliderEntry* t : near) testBody(*t, *b);
        for (ColliderEntry* c : b->triggers) {
            if (!c->triggerLeaf) continue;
            testWorld(*c);
            near.clear();
            // Its own box as placed, not its larger one in the tree.
            const btDbvtVolume own = placedTriggerBox(*c);
            standaloneTriggersNear(own.Mins(), own.Maxs(), near);
            // And the few triggers other bodies carry.
            for (auto& other : bodies)
                for (ColliderEntry* t : other->triggers)
                    if (t->triggerLeaf && Intersect(t->triggerLeaf->volume, own)) near.push_back(t);
            for (ColliderEntry* t : near) {
                if (t->owner == c->owner) continue;
                switch (triggersAgainst(*c->object, *t->object)) {
                case BoxVerdict::Apart: break;
                case BoxVerdict::Inside:
                    record(*c, {t});
                    record(*t, {c});
                    break;
                case BoxVerdict::Unsure:
                    if (const std::optional<bool> meet = triggersMeet(*c->object, *t->object)) {
                        if (*meet) {
                            record(*c, {t});
                            record(*t, {c});
                        }
                    } else {
                        test(*c, t->object.get());
                        test(*t, c->object.get());
                    }
                    break;
                }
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
