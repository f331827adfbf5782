#pragma once

#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

namespace velox {

/// Keeps an object moving for show: turns it at `degreesPerSecond` about its own axes and
/// swings it `swing` metres either side of where it started along `swingAxis`, one full
/// swing every `swingPeriod` seconds. For sample scenes and menu backdrops.
class Spinner : public Behaviour {
    VELOX_COMPONENT(Spinner)
public:
    void onStart() override;
    void onFrame() override;

private:
    glm::vec3 m_degreesPerSecond{0, 45, 0};
    glm::vec3 m_swingAxis{1, 0, 0};
    float m_swing = 0;
    float m_swingPeriod = 4;
    glm::vec3 m_origin{0.f};
    double m_t = 0;
};

} // namespace velox
