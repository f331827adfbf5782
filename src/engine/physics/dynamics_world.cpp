/*
 * Skips broadphase box updates that would only repeat the last one. The update pass checks each
 * object it visits against a stored record of pose, shape and box; when they differ, Bullet works
 * the box out and the record is replaced. Adding or removing an object invalidates the list of
 * non-static objects, and removal drops its record too.
 */
#include "engine/physics/dynamics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

namespace velox::physics_detail {

// Editing a compound's children keeps the shape's address, so comparing pointers alone would miss
// it. Other shapes give 0 and are told apart by address only.
int DynamicsWorld::revisionOf(const btCollisionShape& shape) {
    return shape.isCompound() ? static_cast<const btCompoundShape&>(shape).getUpdateRevision() : 0;
}

bool DynamicsWorld::current(const btCollisionObject& object) const {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    // An update also puts the proxy in the broadphase's current stage. One left in an older stage
    // would be moved to the set for resting objects, so even an unchanged box is updated then.
    if (!proxy || proxy->stage != m_broadphase.m_stageCurrent) return false;
    for (const Worked& w : m_worked)
        if (w.object == &object)
            return w.shape == object.getCollisionShape() && w.revision == revisionOf(*w.shape) && w.pose == object.getWorldTransform() &&
                   w.lo == proxy->m_aabbMin && w.hi == proxy->m_aabbMax;
    return false;
}

void DynamicsWorld::updateAabbs() {
    // As Bullet's: the active objects, in the world's order. Static ones sleep: a few
    // bodies among a track's hundred-odd solids are all there is to look at.
    if (m_forceUpdateAllAabbs) {
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (!current(*m_collisionObjects[i])) updateSingleAabb(m_collisionObjects[i]);
        return;
    }
    if (!m_movingKnown) {
        m_moving.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (!m_collisionObjects[i]->isStaticObject()) m_moving.push_back(m_collisionObjects[i]);
        m_movingKnown = true;
    }
    for (btCollisionObject* object : m_moving)
        if (object->isActive() && !current(*object)) updateSingleAabb(object);
}

void DynamicsWorld::updateSingleAabb(btCollisionObject* object) {
    btDiscreteDynamicsWorld::updateSingleAabb(object);
    // These get no record, so current() is false for them and an active kinematic object is
    // updated on every pass.
    if (object->isStaticOrKinematicObject()) return;
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy) return;
    const Worked now{object,           object->getWorldTransform(), object->getCollisionShape(), revisionOf(*object->getCollisionShape()),
                     proxy->m_aabbMin, proxy->m_aabbMax};
    auto it = std::find_if(m_worked.begin(), m_worked.end(), [&](const Worked& w) { return w.object == object; });
    if (it != m_worked.end()) *it = now;
    else m_worked.push_back(now);
}

// Records are matched by address, so one left behind could be taken for a new object allocated at
// the same place.
void DynamicsWorld::forget(const btCollisionObject* object) {
    std::erase_if(m_worked, [&](const Worked& w) { return w.object == object; });
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    m_movingKnown = false;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    forget(object);
    m_movingKnown = false;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    forget(body);
    m_movingKnown = false;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

} // namespace velox::physics_detail
