#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velox {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
struct WorldState;
}

/// Base of the collision shapes. A collider belongs to the nearest live Rigidbody on its
/// object or an ancestor (it moves with that body and adds to its shape) or, when there
/// is none, it is static. A trigger collider pushes nothing: it reports what enters and
/// leaves it (`Behaviour::onTriggerEnter/onTriggerExit`) and rays pass through it.
/// A disabled collider, or one on an inactive object, takes no part in anything.
class Collider : public Component {
public:
    /// What a collider's shape is, in its object's own axes before scaling (read by the
    /// physics world when it builds the shape).
    struct ShapeDesc {
        enum class Kind { Box, Sphere, Capsule, Mesh };
        Kind kind = Kind::Box;
        glm::vec3 halfExtents{0.5f};   ///< Box
        float radius = 0.5f;           ///< Sphere, Capsule
        float height = 2.f;            ///< Capsule: whole length, caps included
        int axis = 1;                  ///< Capsule: 0 x, 1 y, 2 z
        const std::vector<glm::vec3>* vertices = nullptr; ///< Mesh
        const std::vector<int>* indices = nullptr;        ///< Mesh: three per triangle
        bool smoothEdges = false;                         ///< Mesh: contacts on shared edges take the surface's normal
    };

    ~Collider() override;

    /// Offset of the shape's centre from the object's origin, in the object's axes (scaled
    /// with the object).
    const glm::vec3& center() const { return m_center; }
    void setCenter(const glm::vec3& center);
    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);

    /// How a static collider's surface meets the bodies that touch it (Bullet's contact
    /// friction, multiplied with the body's own, and bounce, the larger of the two; 0.5
    /// and 0 by default).
    /// A collider that belongs to a body takes the body's surface instead.
    float friction() const { return m_friction; }
    void setFriction(float friction);
    float restitution() const { return m_restitution; }
    void setRestitution(float restitution);
    /// The body this collider belongs to, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    /// The tag of the collider's object.
    const std::string& tag() const;

    /// Fills `out` with the shape; returns false with a reason when the data cannot make a
    /// shape (the collider then takes no part, and the reason is logged once).
    virtual bool shapeDesc(ShapeDesc& out, std::string& problem) const = 0;

protected:
    /// Lists the fields every collider has ("center", "isTrigger").
    static void describeCollider(Describe& d);
    /// Call after changing anything shapeDesc reads, so the world rebuilds the shape.
    void shapeChanged();

    void onEnterWorld() override;
    void onLeaveWorld() override;
    void onDestroying() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldState;
    glm::vec3 m_center{0.f};
    bool m_isTrigger = false;
    float m_friction = 0.5f;
    float m_restitution = 0.f;
    PhysicsWorld* m_world = nullptr;
    physics_detail::ColliderEntry* m_entry = nullptr;
};

} // namespace velox
