#pragma once

#include "engine/core/scene_system.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/ray_region.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace velox {

class Collider;
class Component;
class Rigidbody;
class Scene;

/// One scene's rigid-body simulation (Bullet inside). Created with the first physics
/// component that enters the running scene; stepped once per fixed step after every
/// behaviour's physics step. Each step: Transforms moved by code are taken over, the
/// world advances, poses are written back, then trigger enter/exit and collision events
/// of that step are delivered (exits first, then entries, then collisions; in the order
/// the colliders joined the world).
///
/// Queries see the world as of the last step plus colliders added since; a Transform
/// moved by code reaches queries at the next step (or after syncTransforms()).
class PhysicsWorld : public SceneSystem {
public:
    /// Longest ray the world casts (a longer or infinite length is cut to this).
    static constexpr float kMaxRayLength = 100000.f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// The world of a component's scene (created on first use). The component must be in
    /// a scene.
    static PhysicsWorld& of(const Component& component);

    glm::vec3 gravity() const;
    /// Default (0, -9.81, 0) m/s².
    void setGravity(const glm::vec3& gravity);

    /// First non-trigger collider on a layer of `mask` met by the ray from `origin` along
    /// `direction` (any length; normalised here) within `length` metres. A zero or
    /// non-finite direction or origin is refused (logged) and hits nothing. A collider
    /// the ray starts inside is not hit. The colliders of `passThrough` (a body looking out
    /// from inside itself, say) are not tested at all.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float length = kMaxRayLength,
                                      LayerMask mask = kAllLayers, const Rigidbody* passThrough = nullptr);
    /// The region the rays to be cast in it span (each from its origin to where raycast
    /// would end it).
    RayRegion rayRegion(std::initializer_list<Ray> rays);
    /// Colliders on layers of `mask` that overlap the box (centre, half extents, world
    /// rotation), each once, in the order they joined the world. Triggers only when asked.
    std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                      LayerMask mask = kAllLayers, bool includeTriggers = false);

    /// Takes over Transforms moved by code now rather than at the next step.
    void syncTransforms();

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

    void fixedStep(float dt) override;

private:
    friend class Collider;
    friend class RayRegion;
    friend class Rigidbody;
    /// raycast, looking for static solids among a region's when the ray lies inside it.
    std::optional<RaycastHit> castRay(const glm::vec3& origin, const glm::vec3& direction, float length, LayerMask mask,
                                      const Rigidbody* passThrough, const RayRegion* region);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velox
