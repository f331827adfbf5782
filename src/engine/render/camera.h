#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace velox {

/// A view of the scene from its object (looking along the object's +z, y up), drawn into
/// a rectangle of the window given in fractions: x, y from the bottom left corner, width,
/// height (0, 0, 1, 1 is the whole window; 0, 0, 0.5, 1 the left half). Cameras draw in
/// order of `depth`, each clearing only its own rectangle to its background colour.
class Camera : public Component {
    VELOX_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees (clamped to 1..179).
    float fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return m_near; }
    float farClipPlane() const { return m_far; }
    void setClipPlanes(float nearMetres, float farMetres);

    /// The screen rectangle in fractions of the window (x, y, width, height).
    const glm::vec4& rect() const { return m_rect; }
    /// Clamped into the window.
    void setRect(const glm::vec4& rect);
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    const glm::vec4& backgroundColour() const { return m_background; }
    void setBackgroundColour(const glm::vec4& colour) { m_background = colour; }

    /// The rectangle in window pixels for a window of this size: x, y from the bottom
    /// left, width, height (at least 1×1).
    glm::ivec4 pixelRect(glm::ivec2 screen) const;
    /// Width over height of the rectangle in a window of this size.
    float aspect(glm::ivec2 screen) const;
    /// World → OpenGL eye space (the game's z forward becomes OpenGL's −z).
    glm::mat4 viewMatrix() const;
    /// OpenGL projection, the far plane cut to `maxDistance` when that is nearer.
    glm::mat4 projectionMatrix(float aspect, float maxDistance = 1e30f) const;

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    float m_fieldOfView = 60;
    float m_near = 0.3f;
    float m_far = 1000;
    glm::vec4 m_rect{0, 0, 1, 1};
    int m_depth = 0;
    glm::vec4 m_background{0.45f, 0.65f, 0.9f, 1.f};
};

} // namespace velox
