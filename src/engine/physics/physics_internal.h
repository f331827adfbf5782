#pragma once

// Bullet side of the physics module. Included only by the physics .cpp files.

#include "engine/physics/dynamics_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_ray_grid.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace velox {

class Behaviour;
class Log;
class Object;
class Transform;

namespace physics_detail {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(const glm::vec3& v) { return finite(v.x) && finite(v.y) && finite(v.z); }
inline bool finite(const glm::quat& q) { return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w); }
inline bool finite(const btVector3& v) { return finite(v.x()) && finite(v.y()) && finite(v.z()); }
bool finite(const btTransform& t);

/// Identity of everything placed in a transform hierarchy: changes whenever the object
/// or an ancestor below `stop` moves, scales or is re-parented.
std::uint64_t chainHash(const Transform& from, const Transform* stop);

// Broadphase groups: moving bodies meet everything solid; static and kinematic things
// meet moving bodies only. Triggers are not in Bullet's world at all: they keep their
// boxes in a tree of their own and are tested after each step.
constexpr int kDynamicGroup = 1;
/// How much larger than itself a carried trigger's box in the trigger tree is kept,
/// metres: a car's few steps.
constexpr btScalar kCarriedTriggerSlack = 1;
/// How far a neighbourhood of standalone triggers reaches past the box that made it,
/// metres: a car's next dozen steps.
constexpr btScalar kTriggerNeighbourhoodMargin = 8;
/// How near a carried trigger a mesh's triangle must come (past the mesh's margin) for
/// the exact test to be worth running, metres.
constexpr btScalar kTriggerMeshReach = btScalar(0.05);
constexpr int kStaticGroup = 2;

enum class EntryKind : int { Body = 1, Collider = 2 };

struct BodyEntry;
struct WorldState;

struct ColliderEntry {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;    ///< the collider's own (looked at every step)
    WorldState* world = nullptr;
    std::uint64_t id = 0;
    BodyEntry* owner = nullptr;              ///< nullptr: static or standalone trigger
    bool valid = false;                      ///< the shape could be built
    bool builtTrigger = false;               ///< trigger flag the current placement used
    bool reported = false;                   ///< the shape problem was logged
    bool needsRebuild = true;                ///< shape data or trigger flag changed
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    /// How each mesh triangle meets its neighbours, so contacts on a shared edge push
    /// along the surface's own normal instead of catching on the seam.
    std::unique_ptr<btTriangleInfoMap> meshEdges;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    glm::vec3 builtScale{1.f};
    /// Standalone placement (static solids and all triggers).
    std::unique_ptr<btCollisionObject> object;
    /// A placed trigger's box in the world's trigger tree.
    btDbvtNode* triggerLeaf = nullptr;
    /// Body-owned: pose relative to the body's centre-of-mass frame; child index in the
    /// body's compound for solids.
    btTransform localInBody = btTransform::getIdentity();
    int childIndex = -1;
    std::uint64_t poseHash = 0;
    /// Standalone: the placement stamp of the collider's transform when last looked at.
    std::uint32_t placementStamp = 0;
    bool placementSeen = false;

    bool inCompound() const { return owner && valid && !builtTrigger; }
    /// The Bullet object this collider is placed as (its body's for compound members).
    btCollisionObject* bulletObject() const;
};

struct BodyEntry {
    Rigidbody* body = nullptr;
    WorldState* world = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderEntry*> members;  ///< solids, in compound child order
    std::vector<ColliderEntry*> triggers; ///< body-owned triggers
    bool compoundDirty = true;
    bool memberRemoved = false;
    glm::vec3 com{0.f};                   ///< centre of mass the compound is built around
    bool kinematicApplied = false;
    std::uint64_t poseHash = 0;
    btTransform lastGood = btTransform::getIdentity();
    btVector3 lastGoodLinear{0, 0, 0};
    btVector3 lastGoodAngular{0, 0, 0};
    int nanReports = 0;
    /// The layers of its solids, as of the scene's layer changes and the compound's
    /// revision noted beside them.
    LayerMask solidLayers = 0;
    std::uint64_t solidLayersAt = ~std::uint64_t(0);
    int solidLayersRevision = -1;
    std::size_t solidLayersCount = 0;
};

struct PendingEvent {
    enum class Type { TriggerExit, TriggerEnter, Collision };
    Type type = Type::TriggerEnter;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint64_t orderA = 0, orderB = 0;
    glm::vec3 velocityA{0.f}, velocityB{0.f}; ///< collisions: centre-of-mass velocities
    glm::vec3 point{0.f};
    glm::vec3 normalOnB{0.f, 1.f, 0.f};      ///< from B toward A
};

/// Everything a PhysicsWorld owns.
struct WorldState {
    WorldState(Scene& scene);
    ~WorldState();

    Scene& scene;
    Log& log;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    btDbvt triggerTree; ///< boxes of the placed triggers
    btAlignedObjectArray<const btDbvtNode*> treeStack;
    glm::vec3 gravity{0.f, -9.81f, 0.f};

    std::uint64_t nextId = 1;
    std::vector<std::unique_ptr<BodyEntry>> bodies;        ///< joining order
    std::vector<std::unique_ptr<ColliderEntry>> colliders; ///< joining order
    std::unordered_set<const Collider*> known;             ///< not yet destroyed
    bool structureDirty = false;
    int queryWarnings = 0;


    /// Changes whenever a standalone solid (a track piece, scenery) joins, leaves or moves.
    std::uint64_t solidsEpoch = 0;
    /// The standalone solids sorted for rays, as of `rayGridEpoch`.
    StaticRayGrid rayGrid;
    std::uint64_t rayGridEpoch = ~std::uint64_t(0);
    /// The ray grid of the solids as they stand now (sorted again after a change).
    StaticRayGrid& staticRayGrid();
    /// The layers a body's solids are on (worked out again after a layer or part change).
    LayerMask solidLayersOf(BodyEntry& b);

    /// The standalone triggers whose tree boxes meet a box around where a car was lately,
    /// kept until a standalone trigger is placed or leaves (`standaloneTriggersEpoch`).
    struct TriggerNeighbourhood {
        std::uint64_t epoch = ~std::uint64_t(0);
        btDbvtVolume box;
        std::vector<ColliderEntry*> triggers;
    };
    std::uint64_t standaloneTriggersEpoch = 0;
    std::array<TriggerNeighbourhood, 16> triggerNeighbourhoods;
    std::size_t nextTriggerNeighbourhood = 0;

    /// Trigger contacts now: (lower order, higher order) → the two colliders.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Collider*, Collider*>> triggerPairs;
    /// Manifolds with points per pair of Bullet objects (collision starts).
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> contactCounts;
    std::vector<PendingEvent> pending; ///< exits of colliders that left, waiting for a step
    std::vector<PendingEvent> stepEvents;

    // ---- structure (physics_world_sync.cpp) ----
    BodyEntry* entryOf(const Rigidbody& body) const;
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void forgetCollider(Collider& collider);
    /// Applies joins, leaves, rebuilt shapes and owner changes.
    void applyStructure();
    /// Takes over Transforms moved by code.
    void syncFromTransforms();
    void teleportBody(BodyEntry& b);
    void placeStandalone(ColliderEntry& c);
    /// A placed trigger's own box: its shape where it stands, grown by the contact margin.
    btDbvtVolume placedTriggerBox(const ColliderEntry& c) const;
    /// Puts a standalone collider's Bullet object at a world pose and updates its box.
    void placeObject(ColliderEntry& c, const btTransform& pose);
    /// Appends the placed triggers whose boxes overlap the box [lo, hi].
    void triggersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out);
    /// The same for the standalone triggers only (checkpoints, zones), from the ones near
    /// where the cars were lately rather than a walk of the whole tree.
    void standaloneTriggersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& out);
    void placeBodyTriggers(BodyEntry& b);
    void rebuildCompound(BodyEntry& b);
    void applyMassProps(BodyEntry& b);
    void applyKinematic(BodyEntry& b, bool kinematic);
    void updateCenterOfMass(BodyEntry& b, const glm::vec3& com);
    btTransform comFrame(const BodyEntry& b) const;
    /// Where a collider sits in the world (object placement + centre offset).
    btTransform colliderFrame(const Collider& c) const;
    void detach(ColliderEntry& c);
    void attach(ColliderEntry& c, BodyEntry* owner);
    bool buildShape(ColliderEntry& c);
    void writeBack(BodyEntry& b);

    // ---- events (physics_world_events.cpp) ----
    void updateTriggers();
    void endTriggerContacts(Collider& collider);
    void deliver(std::vector<PendingEvent>& events);
    void onContactStarted(btPersistentManifold* manifold);
    void onContactEnded(btPersistentManifold* manifold);
    /// The collider a Bullet object's part stands for (compound child index or itself).
    ColliderEntry* resolve(const btCollisionObject* object, int childIndex) const;
};

/// The nearest live body of this world on the collider's object or an ancestor.
BodyEntry* nearestBody(const WorldState& w, const Collider& c);
/// Inertia of a body with no solid collider: a 1 m cube.
inline btVector3 defaultInertia(float mass) { return btVector3(mass, mass, mass) / 6.f; }
/// Removes every entry of a pair map that names `id`.
template <typename T>
void eraseById(std::map<std::pair<std::uint64_t, std::uint64_t>, T>& map, std::uint64_t id) {
    for (auto it = map.begin(); it != map.end();)
        it = (it->first.first == id || it->first.second == id) ? map.erase(it) : std::next(it);
}

} // namespace physics_detail

struct PhysicsWorld::Impl : physics_detail::WorldState {
    using WorldState::WorldState;
};

} // namespace velox
