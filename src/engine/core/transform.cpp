/*
 * Keeps an object's placement relative to its parent and derives the world placement from it. The
 * world matrix and rotation are cached and filled by knowWorld on demand, while world setters
 * convert their argument through the parent and store local values. Reparenting edits both the
 * parent pointer and the parent's child list, which must always agree.
 */
#include "engine/core/transform.h"

#include "engine/core/object.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

namespace velox {

// Applied to a vector, the product turns about z first, then x, then y. eulerFromQuat extracts in
// the same YXZ order, so the two must change together.
glm::quat Transform::quatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::eulerFromQuat(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so -90 becomes 270 in the next line. A tiny negative angle would
        // round up to 360 there, and the last test turns it into 0.
        deg[i] = std::fmod(deg[i], 360.f);
        if (deg[i] < 0) deg[i] += 360.f;
        if (deg[i] >= 359.9999f) deg[i] = 0;
    }
    return deg;
}

void Transform::knowWorld() const {
    // Translation, rotation and scale written straight into the matrix (the same values
    // as the product of the three, without two 4x4 products).
    const glm::mat3 r = glm::mat3_cast(m_localRotation);
    glm::mat4 m(1.f);
    // Scaling each rotation column by its own factor equals rotation times scale, so scale acts
    // along the object's own axes.
    for (int c = 0; c < 3; ++c) m[c] = glm::vec4(r[c] * m_localScale[c], 0.f);
    m[3] = glm::vec4(m_localPosition, 1.f);
    m_worldMatrix = m_parent ? m_parent->localToWorldMatrix() * m : m;
    // Rotation is cached apart from the matrix, whose columns also carry scale.
    m_worldRotation = m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
    m_worldKnown = true;
    ++m_placementStamp;
}

glm::vec3 Transform::position() const {
    return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition;
}

glm::quat Transform::rotation() const {
    if (!m_worldKnown) knowWorld();
    return m_worldRotation;
}

// A plain per-axis product that ignores rotation. Under a parent scaled (2, 1, 1), a child turned
// 90 degrees about z still reports 2 on x, although its x axis now lies along the parent's
// unscaled y.
glm::vec3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::setPosition(const glm::vec3& p) {
    setLocalPosition(m_parent ? m_parent->inverseTransformPoint(p) : p);
}

// World rotation is parent times local, so the parent's inverse goes on the left.
void Transform::setRotation(const glm::quat& q) {
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

// Multiplying the delta on the left turns about the world axes, on the right about the object's
// own axes.
void Transform::rotate(const glm::vec3& degrees, bool worldSpace) {
    const glm::quat delta = quatFromEuler(degrees);
    if (worldSpace)
        setRotation(delta * rotation());
    else
        setLocalRotation(m_localRotation * delta);
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Within about 0.8 degrees of the up vector the sideways axis can't be derived reliably;
    // looking straight up with +y as up therefore uses +z.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH looks down +z, which is our forward.
    setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::detachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = m_parent; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return true;
    // Refusing itself and its own descendants keeps the hierarchy free of cycles, which the walks
    // up the parent chain need in order to end.
    if (parent == this || (parent && parent->isChildOf(*this))) return false;
    // World values and activity are read before relinking, since afterwards they would be computed
    // through the new parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = m_object->activeInHierarchy();
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.f);
        // A world scale of 6 under a parent scale of 2 becomes 3; a zero parent axis gives 0
        // instead of a division by zero.
        m_localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                 ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    touch();
    m_object->hierarchyActivityMayHaveChanged(wasActive);
    return true;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this
        // transform.
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        if (part == "..") {
            next = at->m_parent;
        } else {
            // The first child of that name is taken without backtracking: if only a second "A"
            // holds "B", then "A/B" finds nothing.
            for (Transform* c : at->m_children)
                if (c->m_object->name() == part) { next = c; break; }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

std::size_t Transform::siblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index is clamped after removal and is the final place: in A, B, C, moving A to 1 gives
    // B, A, C, and moving it to 9 puts it last.
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

} // namespace velox
