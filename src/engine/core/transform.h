#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace velox {

class Object;

/// Placement of an object: local position, rotation and scale relative to its parent,
/// and the world placement derived from them. Axes: x right, y up, z forward; metres;
/// Euler angles in degrees, composed yaw·pitch·roll (y, then x, then z).
class Transform {
public:
    explicit Transform(Object& owner) : m_object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *m_object; }

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalPosition(const glm::vec3& p) { m_localPosition = p; touch(); }
    void setLocalRotation(const glm::quat& q) { m_localRotation = glm::normalize(q); touch(); }
    void setLocalScale(const glm::vec3& s) { m_localScale = s; touch(); }
    glm::vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    glm::vec3 position() const;
    glm::quat rotation() const;
    /// World scale, ignoring any shear a rotated, non-uniformly scaled parent gives.
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& worldPosition);
    void setRotation(const glm::quat& worldRotation);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q) { setPosition(p); setRotation(q); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const {
        if (!m_worldKnown) knowWorld();
        return m_worldMatrix;
    }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    /// Local point → world point (position, rotation and scale).
    glm::vec3 transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1)); }
    /// Local direction → world direction (rotation only, length kept).
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    /// Rotates by Euler angles (degrees) about the local axes, or the world axes.
    void rotate(const glm::vec3& degrees, bool worldSpace = false);
    /// Turns forward (+z) toward a world point, keeping `worldUp` up as far as possible.
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return m_parent; }
    /// Re-parents (nullptr: to the scene root). With `worldPositionStays` the world
    /// placement is kept, otherwise the local one. Refuses to make a cycle.
    bool setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    std::size_t childCount() const { return m_children.size(); }
    Transform* child(std::size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
    /// Descendant by path of names, "A/B/C", relative to this transform (inactive ones too).
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();
    /// Index among the parent's children.
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);

    /// Bumped on every local change of this transform; systems that mirror the placement
    /// (physics bodies) compare it to notice a move made by game code.
    std::uint32_t version() const { return m_version; }
    /// Changes whenever the world placement is worked out anew, that is after this
    /// transform or one above it moved, turned, scaled or changed parent: a system that
    /// remembers it can tell "nothing here moved" without walking up the hierarchy.
    std::uint32_t placementStamp() const {
        if (!m_worldKnown) knowWorld();
        return m_placementStamp;
    }

    static glm::quat quatFromEuler(const glm::vec3& degrees);
    /// Degrees in [0, 360), the inverse of quatFromEuler.
    static glm::vec3 eulerFromQuat(const glm::quat& q);

private:
    friend class Object;
    friend class Scene;
    void touch() {
        ++m_version;
        forgetWorld();
    }
    /// Drops the cached world placement of this transform and its descendants. A
    /// transform whose cache is gone has descendants without one too, so the walk stops
    /// there.
    void forgetWorld() {
        if (!m_worldKnown) return;
        m_worldKnown = false;
        for (Transform* c : m_children) c->forgetWorld();
    }
    /// Computes the world matrix and rotation from the parent's (cached) ones.
    void knowWorld() const;
    void detachFromParent();

    Object* m_object;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.f};
    glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_localScale{1.f};
    std::uint32_t m_version = 0;
    // World placement, computed on first use after a change here or above.
    mutable bool m_worldKnown = false;
    mutable std::uint32_t m_placementStamp = 0;
    mutable glm::quat m_worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::mat4 m_worldMatrix{1.f};
};

} // namespace velox
