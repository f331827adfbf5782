// Rigidbodies in Bullet: joining and leaving, mass, kinematic switching, centre of
// mass, compound shapes and poses.

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace velox::physics_detail {

// The Bullet body's origin is the centre of mass, not the object's origin, so the offset is turned
// by the object's rotation and added. With com (0, -0.5, 0), an unrotated object at height 2 gives
// a body at height 1.5. writeBack does the reverse.
btTransform WorldState::comFrame(const BodyEntry& b) const {
    const Transform& t = b.body->transform();
    const glm::quat r = t.rotation();
    return btTransform(toBt(r), toBt(t.position() + r * b.com));
}

// ---- bodies -----------------------------------------------------------------------------

void WorldState::addBody(Rigidbody& body) {
    // Held by pointer because Bullet's user pointer and m_entry keep its address while the bodies
    // vector grows.
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.body = &body;
    b.world = this;
    b.id = nextId++;
    b.com = body.m_centerOfMass;
    b.compound = std::make_unique<btCompoundShape>(true);
    // The compound is still empty, so a default inertia stands in until rebuildCompound adds
    // shapes and calls applyMassProps.
    btRigidBody::btRigidBodyConstructionInfo info(body.m_mass, nullptr, b.compound.get(), defaultInertia(body.m_mass));
    info.m_linearDamping = 0; // drag is applied by the world itself, per second
    info.m_angularDamping = 0;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(static_cast<int>(EntryKind::Body));
    b.rb->setActivationState(DISABLE_DEACTIVATION);
    b.rb->setCenterOfMassTransform(comFrame(b));
    // Set before joining: addRigidBody gives the world's gravity to a dynamic body without this
    // flag, and a later change of world gravity would reach it too.
    if (!body.m_useGravity) b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(b.rb.get(), kDynamicGroup, kDynamicGroup | kStaticGroup);
    if (!body.m_useGravity) b.rb->setGravity(btVector3(0, 0, 0));
    b.rb->setLinearVelocity(toBt(body.m_velocity));
    b.rb->setAngularVelocity(toBt(body.m_angularVelocity));
    b.poseHash = chainHash(body.transform(), nullptr);
    b.lastGood = b.rb->getWorldTransform();
    body.m_entry = &b;
    bodies.push_back(std::move(entry));
    // The body has joined as dynamic, so this takes it out and adds it again, which also zeroes
    // the Bullet velocities set above.
    if (body.m_isKinematic) applyKinematic(b, true);
    structureDirty = true; // colliders below may now belong to it
}

void WorldState::removeBody(Rigidbody& body) {
    BodyEntry* b = entryOf(body);
    if (!b) return;
    // Its colliders fall back to the next body up or become static at the next update.
    // (Refused shapes name their body too without being in its lists.)
    for (auto& c : colliders)
        if (c->owner == b) detach(*c);
    // Bullet must let go of the body before erase_if destroys the entry that owns it; b dangles
    // after that.
    world.removeRigidBody(b->rb.get());
    eraseById(contactCounts, b->id);
    body.m_velocity = glm::vec3(0.f);
    body.m_angularVelocity = glm::vec3(0.f);
    body.m_entry = nullptr;
    std::erase_if(bodies, [&](const auto& e) { return e.get() == b; });
    structureDirty = true;
}

void WorldState::applyMassProps(BodyEntry& b) {
    // A kinematic body keeps mass 0 in Bullet; m_mass is applied when it turns dynamic again.
    if (b.kinematicApplied) return;
    const float mass = b.body->m_mass;
    btVector3 inertia = defaultInertia(mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    b.rb->setMassProps(mass, inertia);
    // setMassProps stores only the local inertia; the world-space tensor is derived from it and
    // the current rotation.
    b.rb->updateInertiaTensor();
}

void WorldState::applyKinematic(BodyEntry& b, bool kinematic) {
    if (b.kinematicApplied == kinematic) return;
    btRigidBody& rb = *b.rb;
    // Collision groups are given on joining, so switching means leaving and joining again. The
    // contact counts go too, so a body still touching something reports a new collision.
    world.removeRigidBody(&rb);
    eraseById(contactCounts, b.id);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    if (kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        // Setting mass 0 makes Bullet mark the body static as well, so that flag is taken off
        // again.
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        b.kinematicApplied = true;
        rb.forceActivationState(DISABLE_DEACTIVATION);
        // In this group it meets dynamic bodies only, not static solids or other kinematic bodies.
        world.addRigidBody(&rb, kStaticGroup, kDynamicGroup);
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Cleared first, as applyMassProps returns early while it is set. The mass must be back
        // before joining, since addRigidBody gives gravity only to non-static bodies.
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

// Moves the body's origin without moving anything in the world. If com goes from 0 to -0.5 in
// height, a collider at local height 1 becomes 1.5 and a level body at 3 drops to 2.5, so the
// collider stays at 4. Triggers therefore need no new placement.
void WorldState::updateCenterOfMass(BodyEntry& b, const glm::vec3& com) {
    const glm::vec3 delta = com - b.com;
    if (delta == glm::vec3(0.f)) return;
    const btVector3 d = toBt(delta);
    for (ColliderEntry* c : b.members) c->localInBody.setOrigin(c->localInBody.getOrigin() - d);
    for (ColliderEntry* c : b.triggers) c->localInBody.setOrigin(c->localInBody.getOrigin() - d);
    // False puts off the bounds, which are recalculated once after the loop.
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
    // Inertia depends on how far the shapes lie from the centre of mass.
    applyMassProps(b);
    world.updateSingleAabb(b.rb.get());
    b.lastGood = b.rb->getWorldTransform();
}

void WorldState::rebuildCompound(BodyEntry& b) {
    btCompoundShape& shape = *b.compound;
    while (shape.getNumChildShapes() > 0) shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
    for (std::size_t i = 0; i < b.members.size(); ++i) {
        shape.addChildShape(b.members[i]->localInBody, b.members[i]->shape.get());
        // Child index and member index must stay equal: resolve and partsMeetingBox use one to
        // look up the other.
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
    // Checked before Bullet sees the pose; on refusal writeBack puts the Transform back to the
    // body's last pose.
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
    // Normalised so that rounding in Bullet's rotation does not reach the Transform.
    const glm::quat r = glm::normalize(toGlm(t.getRotation()));
    Transform& tr = b.body->transform();
    tr.setRotation(r);
    tr.setPosition(toGlm(t.getOrigin()) - r * b.com);
    // Taken after both setters, so the hash describes the pose just written rather than the one
    // before it.
    b.poseHash = chainHash(tr, nullptr);
}

void WorldState::placeBodyTriggers(BodyEntry& b) {
    // Triggers are not in the compound, so they do not follow the body unless placed here.
    for (ColliderEntry* c : b.triggers) placeObject(*c, b.rb->getWorldTransform() * c->localInBody);
}

void WorldState::placeStandalone(ColliderEntry& c) {
    // A carried collider follows its body's Bullet pose; one without an owner takes its own
    // Transform's.
    placeObject(c, c.owner ? c.owner->rb->getWorldTransform() * c.localInBody : colliderFrame(*c.collider));
}

btDbvtVolume WorldState::placedTriggerBox(const ColliderEntry& c) const {
    // Grown by the contact margin, as Bullet grows the boxes of its own objects.
    btVector3 lo, hi;
    // Measured at the object's current pose, so placeObject sets the world transform first.
    c.shape->getAabb(c.object->getWorldTransform(), lo, hi);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    return btDbvtVolume::FromMM(lo - margin, hi + margin);
}

void WorldState::placeObject(ColliderEntry& c, const btTransform& pose) {
    c.object->setWorldTransform(pose);
    // Solids have a box in Bullet's broadphase; triggers live in triggerTree instead.
    if (!c.builtTrigger) {
        world.updateSingleAabb(c.object.get());
        ++solidsEpoch;
        return;
    }
    btDbvtVolume box = placedTriggerBox(c);
    // Makes the lists cached by standaloneTriggersNear stale. Carried triggers are filtered out of
    // those lists, so moving one leaves them valid.
    if (!c.owner) ++standaloneTriggersEpoch;
    if (!c.triggerLeaf) c.triggerLeaf = triggerTree.insert(box, &c);
    // A carried trigger moves every step: its box in the tree is kept a little larger
    // and moved only when the trigger leaves it (what meets it is decided exactly).
    else if (c.owner) triggerTree.update(c.triggerLeaf, box, kCarriedTriggerSlack);
    else triggerTree.update(c.triggerLeaf, box);
}

} // namespace velox::physics_detail
