#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace velox {

/// The sun: a directional light shining along its object's +z. The first live light of
/// the scene lights it; without one the scene is lit from above.
class Light : public Component {
    VELOX_COMPONENT(Light)
public:
    const glm::vec3& colour() const { return m_colour; }
    void setColour(const glm::vec3& colour) { m_colour = colour; }
    float intensity() const { return m_intensity; }
    void setIntensity(float intensity) { m_intensity = intensity; }
    /// Unit direction the light travels, in world axes.
    glm::vec3 direction() const;

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    glm::vec3 m_colour{1.f, 0.97f, 0.9f};
    float m_intensity = 1;
};

} // namespace velox
