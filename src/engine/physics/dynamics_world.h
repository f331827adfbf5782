#pragma once

// Bullet side of the physics module. Included only by the physics .cpp files.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace velox::physics_detail {

/// Bullet's dynamics world, working out a body's broadphase box again only when the body
/// has moved or changed shape since its box was last worked out. Bullet works every
/// moving body's box out before each step; a car's was worked out after the step before
/// (for the rays and triggers in between) and again where code turned it, so that pass
/// found the same box every time. A box worked out again unchanged leaves the broadphase
/// as it was (the same pairs), so skipping it changes nothing. The pass looks at the
/// bodies only, not at every static solid of the track to find them asleep.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), m_broadphase(*broadphase) {}

    void updateAabbs() override;
    /// Bullet's, remembering where and with what shape the box was worked out (hides the
    /// base's, which every box update of the physics module goes through).
    void updateSingleAabb(btCollisionObject* object);
    /// (Bullet adds rigid bodies through this one too, but removes them past
    /// removeCollisionObject: each is watched.)
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    struct Worked {
        const btCollisionObject* object;
        btTransform pose;
        const btCollisionShape* shape;
        int revision; ///< a compound's count of child changes
        btVector3 lo, hi; ///< the box worked out
    };
    void forget(const btCollisionObject* object);
    static int revisionOf(const btCollisionShape& shape);
    /// Whether the object's box stands as worked out where the object is now, and the
    /// broadphase's last update of it was in its current stage (an update now would only
    /// repeat it).
    bool current(const btCollisionObject& object) const;

    btDbvtBroadphase& m_broadphase;
    std::vector<Worked> m_worked; ///< moving bodies only: a few
    /// The objects that are not static, in the world's order (static solids sleep: the
    /// physics module places them and updates their boxes itself, and Bullet never wakes
    /// a static object); worked out again when objects come or go.
    std::vector<btCollisionObject*> m_moving;
    bool m_movingKnown = false;
};

} // namespace velox::physics_detail
