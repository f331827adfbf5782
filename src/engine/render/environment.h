#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace velox {

/// The scene's air: ambient light, distance fog (rising between `fogStart` and `fogEnd`
/// metres from the camera) and the sky behind everything: a gradient from `fogColour` at
/// the horizon (so far things fade into it) up to `skyColour` overhead, with the sun
/// where the scene's light comes from. Colours as seen on screen. One per scene; the
/// first live one counts. Without `sky` the cameras clear to their background colour.
class Environment : public Component {
    VELOX_COMPONENT(Environment)
public:
    const glm::vec3& ambientColour() const { return m_ambient; }
    bool fog() const { return m_fog; }
    const glm::vec3& fogColour() const { return m_fogColour; }
    float fogStart() const { return m_fogStart; }
    float fogEnd() const { return m_fogEnd; }
    bool sky() const { return m_sky; }
    const glm::vec3& skyColour() const { return m_skyColour; }
    void setFog(bool on, const glm::vec3& colour, float start, float end);

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    glm::vec3 m_ambient{0.35f, 0.38f, 0.45f};
    bool m_fog = false;
    glm::vec3 m_fogColour{0.6f, 0.7f, 0.85f};
    float m_fogStart = 50;
    float m_fogEnd = 400;
    bool m_sky = true;
    glm::vec3 m_skyColour{0.30f, 0.52f, 0.86f};
};

} // namespace velox
