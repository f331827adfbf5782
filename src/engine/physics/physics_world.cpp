#include "engine/physics/physics_world.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/grid_mesh_shape.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace velox {

using namespace physics_detail;

namespace {

constexpr int kMaxQueryWarnings = 10;

const ColliderEntry* colliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == static_cast<int>(EntryKind::Collider) ? static_cast<const ColliderEntry*>(o->getUserPointer())
                                                                      : nullptr;
}

bool onLayers(const Collider& c, LayerMask mask) { return (layerBit(c.object().layer()) & mask) != 0; }

/// A ray as the world casts it: its length cut to the world's reach, and where it ends.
struct Cast {
    float length;
    glm::vec3 end;
};
/// Nothing for a ray the world refuses (`refused` set: a zero or non-finite direction or
/// origin, a length that is not a number) or one of no length.
std::optional<Cast> castOf(const glm::vec3& origin, const glm::vec3& direction, float length, bool& refused) {
    const float dirLength = glm::length(direction);
    refused = !finite(origin) || !finite(direction) || !(dirLength > 1e-12f) || std::isnan(length);
    if (refused) return std::nullopt;
    length = std::min(length, PhysicsWorld::kMaxRayLength);
    if (length <= 0) return std::nullopt;
    return Cast{length, origin + direction / dirLength * length};
}

/// Closest solid hit on the layers of a mask; trigger objects are never tested.
struct RayQuery : btCollisionWorld::RayResultCallback {
    RayQuery(const WorldState& w, LayerMask m, const Rigidbody* skip) : world(w), mask(m), passThrough(skip) {}
    const WorldState& world;
    LayerMask mask;
    const Rigidbody* passThrough;
    ColliderEntry* collider = nullptr;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderEntry* c = colliderOf(o)) return c->world == &world && !c->builtTrigger && onLayers(*c->collider, mask);
        if (o->getUserIndex() != static_cast<int>(EntryKind::Body)) return false;
        // A body none of whose solids is on the mask cannot give a hit: skip its shapes
        // before the narrow phase (a car's own wheel rays never look at its body).
        const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
        return b->world == &world && b->body != passThrough &&
               std::any_of(b->members.begin(), b->members.end(), [&](const ColliderEntry* c) { return onLayers(*c->collider, mask); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* c = world.resolve(r.m_collisionObject, child);
        if (!c || !onLayers(*c->collider, mask)) return m_closestHitFraction; // look further
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

/// A ray against a triangle mesh: the triangles whose boxes overlap the ray's box, in
/// the mesh tree's order, each tested by Bullet's own ray-triangle test. Every triangle
/// the ray can hit is among them, met in the same order as by Bullet's mesh ray walk,
/// so the hit is the same; measured on a track, the walk costs three times as much.
struct MeshRayHit : btTriangleRaycastCallback {
    MeshRayHit(const btVector3& from, const btVector3& to, const btCollisionObject& o, RayQuery& q)
        : btTriangleRaycastCallback(from, to, q.m_flags), object(&o), query(q) {
        m_hitFraction = q.m_closestHitFraction;
    }
    MeshRayHit(const btVector3& from, const btVector3& to, RayQuery& q) : btTriangleRaycastCallback(from, to, q.m_flags), object(nullptr), query(q) {}
    /// The same ray against a triangle of another (or the same) mesh, as a new one would.
    void retarget(const btCollisionObject& o) {
        object = &o;
        m_hitFraction = query.m_closestHitFraction;
    }
    const btCollisionObject* object;
    RayQuery& query;
    btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult r(object, &info, object->getWorldTransform().getBasis() * normalLocal, fraction);
        return query.addSingleResult(r, true);
    }
};

/// The broadphase's walk along a ray: every object whose box the ray crosses, tested
/// exactly when the query wants it (as Bullet's own ray test does, meshes and boxes
/// aside).
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, RayQuery& q) : from(from), to(to), query(q), triangleHit(from, to, q) {
        // The ray's own box, grown well past the rounding of the exact test below: a box
        // apart from it cannot be crossed, and most are (the other cars, for a wheel's ray).
        const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
        lo = from;
        lo.setMin(to);
        hi = from;
        hi.setMax(to);
        lo -= slack;
        hi += slack;
    }
    static constexpr btScalar kBoxSlack = 0.01f;
    btVector3 from, to;
    btVector3 lo, hi; ///< the ray's box, grown by kBoxSlack
    RayQuery& query;
    bool boxTestReady = false; ///< the ray's inverse direction, worked out for the first box
    MeshRayHit triangleHit;    ///< for the triangles met one by one

    /// An object whose box the ray crosses is tested as the broadphase walk would.
    void visit(const btCollisionObject& o) {
        if (query.m_closestHitFraction == btScalar(0)) return;
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy || !nearRayBox(*proxy)) return;
        if (!boxTestReady) {
            btVector3 dir = to - from;
            dir.normalize();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = dir.dot(to - from);
            boxTestReady = true;
        }
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar enter = 0;
        if (btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, enter, 0, m_lambda_max)) process(proxy);
    }

    bool nearRayBox(const btBroadphaseProxy& p) const {
        return p.m_aabbMin.x() <= hi.x() && lo.x() <= p.m_aabbMax.x() && p.m_aabbMin.y() <= hi.y() && lo.y() <= p.m_aabbMax.y() &&
               p.m_aabbMin.z() <= hi.z() && lo.z() <= p.m_aabbMax.z();
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (query.m_closestHitFraction == btScalar(0)) return false; // nothing can be nearer
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!query.needsCollision(o->getBroadphaseHandle())) return true;
        const btTransform& place = o->getWorldTransform();
        if (o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            const auto* mesh = static_cast<const btBvhTriangleMeshShape*>(o->getCollisionShape());
            btVector3 a = from, b = to;
            if (!GridMeshShape::placedAsBuilt(place)) {
                const btTransform toLocal = place.inverse();
                a = toLocal * from;
                b = toLocal * to;
            }
            MeshRayHit hit(a, b, *o, query);
            btVector3 lo = a, hi = a;
            lo.setMin(b);
            hi.setMax(b);
            mesh->processAllTriangles(&hit, lo, hi);
            return true;
        }
        if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            hitBox(*o);
            return true;
        }
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from), btTransform(btMatrix3x3::getIdentity(), to), o,
                                        o->getCollisionShape(), place, query);
        return true;
    }

    /// One triangle of a mesh placed as built, tested as a search of the mesh tests it.
    void hitTriangle(const btCollisionObject& o, const GridMeshShape& mesh, int leaf) {
        if (!query.needsCollision(const_cast<btBroadphaseProxy*>(o.getBroadphaseHandle()))) return;
        triangleHit.retarget(o);
        mesh.reportLeaf(triangleHit, leaf);
    }

    /// A box, exactly, by where the ray crosses the planes of its faces. (Bullet's ray
    /// against a box is an iterative cast that stops within a centimetre of the face, at
    /// several times the cost; a track's ground is one large box under every car.)
    void hitBox(const btCollisionObject& o) {
        const btVector3 half = static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
        const btTransform toLocal = o.getWorldTransform().inverse();
        const btVector3 a = toLocal * from, d = toLocal * to - a;
        btScalar enter = 0, leave = 1;
        int face = -1;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == btScalar(0)) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                face = i;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return;
        }
        if (face < 0 || enter >= query.m_closestHitFraction) return; // starts inside, or something is nearer
        btVector3 normal(0, 0, 0);
        normal[face] = d[face] > 0 ? btScalar(-1) : btScalar(1);
        btCollisionWorld::LocalRayResult r(&o, nullptr, o.getWorldTransform().getBasis() * normal, enter);
        query.addSingleResult(r, true);
    }
};

/// Every collider a probe shape overlaps.
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const WorldState& w, const btCollisionObject& p, LayerMask m, bool t) : world(w), probe(p), mask(m), triggers(t) {}
    const WorldState& world;
    const btCollisionObject& probe;
    LayerMask mask;
    bool triggers;
    std::vector<ColliderEntry*> found;

    bool accepts(const ColliderEntry& c) const { return (triggers || !c.builtTrigger) && onLayers(*c.collider, mask); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderEntry* c = colliderOf(o)) return c->world == &world && accepts(*c);
        return o->getUserIndex() == static_cast<int>(EntryKind::Body) && static_cast<const BodyEntry*>(o->getUserPointer())->world == &world;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        const bool probeFirst = w0->getCollisionObject() == &probe;
        ColliderEntry* c = world.resolve(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(), probeFirst ? i1 : i0);
        if (c && accepts(*c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

} // namespace

StaticRayGrid& WorldState::staticRayGrid() {
    if (rayGridEpoch != solidsEpoch) {
        std::vector<const btCollisionObject*> solids;
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (colliderOf(objects[i])) solids.push_back(objects[i]);
        rayGrid.build(solids);
        rayGridEpoch = solidsEpoch;
    }
    return rayGrid;
}

LayerMask WorldState::solidLayersOf(BodyEntry& b) {
    const std::uint64_t changes = scene.layerChanges();
    const int revision = b.compound->getUpdateRevision();
    if (b.solidLayersAt != changes || b.solidLayersRevision != revision || b.solidLayersCount != b.members.size()) {
        b.solidLayers = 0;
        for (const ColliderEntry* c : b.members) b.solidLayers |= layerBit(c->collider->object().layer());
        b.solidLayersAt = changes;
        b.solidLayersRevision = revision;
        b.solidLayersCount = b.members.size();
    }
    return b.solidLayers;
}

Object& RaycastHit::object() const { return collider->object(); }
const std::string& RaycastHit::tag() const { return collider->object().tag(); }

PhysicsWorld::PhysicsWorld(Scene& scene) : m_impl(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(const Component& component) { return component.scene()->system<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::gravity() const { return m_impl->gravity; }

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        m_impl->log.warning("PhysicsWorld: refused a non-finite gravity");
        return;
    }
    m_impl->gravity = gravity;
    m_impl->world.setGravity(toBt(gravity));
    for (auto& b : m_impl->bodies)
        if (!b->body->useGravity()) b->rb->setGravity(btVector3(0, 0, 0));
}

std::size_t PhysicsWorld::bodyCount() const { return m_impl->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return m_impl->colliders.size(); }

void PhysicsWorld::syncTransforms() {
    Impl& s = *m_impl;
    s.applyStructure();
    s.syncFromTransforms();
    s.applyStructure();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float length, LayerMask mask,
                                                const Rigidbody* passThrough) {
    return castRay(origin, direction, length, mask, passThrough, nullptr);
}

RayRegion PhysicsWorld::rayRegion(std::initializer_list<Ray> rays) {
    Impl& s = *m_impl;
    RayRegion region(*this);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const Ray& r : rays) {
        bool refused = false;
        const std::optional<Cast> cast = castOf(r.origin, r.direction, r.length, refused);
        if (!cast) continue; // it meets nothing anyway
        lo = glm::min(lo, glm::min(r.origin, cast->end));
        hi = glm::max(hi, glm::max(r.origin, cast->end));
    }
    if (!finite(lo) || !finite(hi)) return region; // no ray to look for
    region.m_lo = lo;
    region.m_hi = hi;
    s.applyStructure();
    s.staticRayGrid().gather(toBt(region.m_lo), toBt(region.m_hi), region.m_solids);
    region.m_epoch = s.rayGridEpoch;
    region.m_lookedUp = true;
    return region;
}

std::optional<RaycastHit> PhysicsWorld::castRay(const glm::vec3& origin, const glm::vec3& direction, float length, LayerMask mask,
                                                const Rigidbody* passThrough, const RayRegion* region) {
    Impl& s = *m_impl;
    static_assert(kMaxQueryWarnings > 0);
    bool refused = false;
    const std::optional<Cast> cast = castOf(origin, direction, length, refused);
    if (refused) {
        if (s.queryWarnings < kMaxQueryWarnings)
            s.log.warning("raycast refused: origin ({}, {}, {}), direction ({}, {}, {}), length {}{}", origin.x, origin.y, origin.z,
                          direction.x, direction.y, direction.z, length,
                          s.queryWarnings + 1 == kMaxQueryWarnings ? " (further refusals are not logged)" : "");
        ++s.queryWarnings;
    }
    if (!cast) return std::nullopt;
    length = cast->length;
    const glm::vec3 end = cast->end;
    s.applyStructure();
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(end);
    RayQuery q(s, mask, passThrough);
    RayWalk walk(from, to, q);
    // The bodies (a few cars) with a solid on the mask, then the static solids along the
    // ray.
    for (const auto& b : s.bodies)
        if (b->body != passThrough && (s.solidLayersOf(*b) & mask) != 0) walk.visit(*b->rb);
    StaticRayGrid& grid = s.staticRayGrid();
    auto visit = [&](const btCollisionObject& o, const GridMeshShape* mesh, int leaf) {
        if (mesh)
            walk.hitTriangle(o, *mesh, leaf);
        else
            walk.visit(o);
        return q.m_closestHitFraction != btScalar(0);
    };
    if (region && region->holds(origin, end, s.rayGridEpoch))
        grid.searchRayAmong(region->m_solids, from, to, visit);
    else
        grid.searchRay(from, to, visit);
    if (!q.collider) return std::nullopt;
    RaycastHit hit;
    hit.distance = q.m_closestHitFraction * length;
    hit.point = toGlm(from.lerp(to, q.m_closestHitFraction));
    hit.normal = q.normal.fuzzyZero() ? glm::vec3(0, 1, 0) : toGlm(q.normal.normalized());
    hit.collider = q.collider->collider;
    hit.rigidbody = q.collider->owner ? q.collider->owner->body : nullptr;
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                                LayerMask mask, bool includeTriggers) {
    Impl& s = *m_impl;
    std::vector<Collider*> out;
    if (!finite(center) || !finite(halfExtents) || !finite(rotation) || glm::any(glm::lessThan(halfExtents, glm::vec3(0.f)))) {
        if (s.queryWarnings < kMaxQueryWarnings) s.log.warning("overlapBox refused: non-finite or negative box");
        ++s.queryWarnings;
        return out;
    }
    s.applyStructure();
    btBoxShape shape(toBt(halfExtents));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(toBt(glm::normalize(rotation)), toBt(center)));
    OverlapQuery q(s, probe, mask, includeTriggers);
    s.world.contactTest(&probe, q);
    if (includeTriggers) {
        btVector3 lo, hi;
        shape.getAabb(probe.getWorldTransform(), lo, hi);
        std::vector<ColliderEntry*> near;
        s.triggersNear(lo, hi, near);
        for (ColliderEntry* t : near)
            if (q.accepts(*t)) s.world.contactPairTest(&probe, t->object.get(), q);
    }
    std::sort(q.found.begin(), q.found.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
    for (ColliderEntry* c : q.found) out.push_back(c->collider);
    return out;
}

void PhysicsWorld::fixedStep(float dt) {
    Impl& s = *m_impl;
    if (!(dt > 0)) return;
    syncTransforms();
    for (auto& bp : s.bodies) {
        BodyEntry& b = *bp;
        if (b.kinematicApplied) continue;
        btRigidBody& rb = *b.rb;
        // Damping per second, applied the same way at any step length.
        if (b.body->drag() > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.f + dt * b.body->drag()));
        if (b.body->angularDrag() > 0) rb.setAngularVelocity(rb.getAngularVelocity() / (1.f + dt * b.body->angularDrag()));
        b.lastGood = rb.getWorldTransform();
        b.lastGoodLinear = rb.getLinearVelocity();
        b.lastGoodAngular = rb.getAngularVelocity();
    }
    s.world.stepSimulation(dt, 0, dt);
    for (auto& bp : s.bodies) {
        BodyEntry& b = *bp;
        if (b.kinematicApplied) continue;
        btRigidBody& rb = *b.rb;
        if (!finite(rb.getWorldTransform()) || !finite(rb.getLinearVelocity()) || !finite(rb.getAngularVelocity())) {
            if (b.nanReports++ < 3)
                s.log.warning("Rigidbody on '{}': the simulation went non-finite; reset to its last finite state",
                              b.body->object().name());
            rb.setCenterOfMassTransform(b.lastGood);
            rb.setLinearVelocity(b.lastGoodLinear);
            rb.setAngularVelocity(b.lastGoodAngular);
            rb.clearForces();
            s.world.updateSingleAabb(&rb);
        }
        s.writeBack(b);
        s.placeBodyTriggers(b);
    }
    // Bounds of moving bodies as they are now, for the trigger tests and the rays cast
    // before the next step (Bullet's own are from before the motion).
    s.world.updateAabbs();
    s.updateTriggers();
    // Exits of colliders that left since the last step, then this step's events.
    std::vector<PendingEvent> events;
    events.swap(s.pending);
    auto collisionsBegin = std::stable_partition(s.stepEvents.begin(), s.stepEvents.end(),
                                                 [](const PendingEvent& e) { return e.type != PendingEvent::Type::Collision; });
    std::stable_sort(collisionsBegin, s.stepEvents.end(), [](const PendingEvent& a, const PendingEvent& b) {
        return std::minmax(a.orderA, a.orderB) < std::minmax(b.orderA, b.orderB);
    });
    events.insert(events.end(), s.stepEvents.begin(), s.stepEvents.end());
    s.stepEvents.clear();
    s.deliver(events);
}

} // namespace velox
