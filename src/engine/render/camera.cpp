/*
 * Turns a camera's settings into what drawing needs: a pixel rectangle, a view matrix and a
 * projection. The setters clamp what they store, and the matrices are computed afresh on each
 * call. The camera registers itself with the scene's RenderWorld on entering the world and leaves
 * it again on exit.
 */
#include "engine/render/camera.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/render/render_world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace velox {

void Camera::describe(Describe& d) {
    d.field("fieldOfView", &Camera::m_fieldOfView).range(1, 179);
    d.field("nearClipPlane", &Camera::m_near).range(0);
    d.field("farClipPlane", &Camera::m_far).range(0);
    d.field("rect", &Camera::m_rect);
    d.field("depth", &Camera::m_depth);
    d.field("backgroundColour", &Camera::m_background);
}

void Camera::setFieldOfView(float degrees) { m_fieldOfView = std::clamp(degrees, 1.f, 179.f); }

// Near is settled first because far is held at least 0.1% beyond it: (0, 0) becomes 0.001 and
// 0.001001.
void Camera::setClipPlanes(float nearMetres, float farMetres) {
    m_near = std::max(1e-3f, nearMetres);
    m_far = std::max(m_near * 1.001f, farMetres);
}

void Camera::setRect(const glm::vec4& rect) {
    glm::vec4 r;
    r.x = std::clamp(rect.x, 0.f, 1.f);
    r.y = std::clamp(rect.y, 0.f, 1.f);
    r.z = std::clamp(rect.z, 0.f, 1.f - r.x);
    r.w = std::clamp(rect.w, 0.f, 1.f - r.y);
    m_rect = r;
}

// Rounds edges, not sizes, so adjoining rectangles share an edge: halves of a 1001 pixel window
// meet at 501, giving widths 501 and 500.
glm::ivec4 Camera::pixelRect(glm::ivec2 screen) const {
    const auto px = [](float f, int size) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * static_cast<float>(size))); };
    const int x0 = px(m_rect.x, screen.x), y0 = px(m_rect.y, screen.y);
    const int x1 = px(m_rect.x + m_rect.z, screen.x), y1 = px(m_rect.y + m_rect.w, screen.y);
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

float Camera::aspect(glm::ivec2 screen) const {
    const glm::ivec4 r = pixelRect(screen);
    return static_cast<float>(r.z) / static_cast<float>(r.w);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 placement = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the inverse: a point 5 m ahead, at z = 5 in the object's space, lands
    // at −5.
    return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix(float aspect, float maxDistance) const {
    const float farPlane = std::max(m_near * 1.001f, std::min(m_far, maxDistance));
    return glm::perspective(glm::radians(m_fieldOfView), aspect > 0 ? aspect : 1.f, m_near, farPlane);
}

void Camera::onEnterWorld() { scene()->system<RenderWorld>().add(this); }

void Camera::onLeaveWorld() {
    if (Scene* s = scene())
        if (auto* w = s->findSystem<RenderWorld>()) w->remove(this);
}

} // namespace velox
