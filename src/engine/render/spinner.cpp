/*
 * Turns an object by a per-frame step and swings it along a sine around the local position
 * recorded in onStart.
 */
#include "engine/render/spinner.h"

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velox {

void Spinner::describe(Describe& d) {
    d.field("degreesPerSecond", &Spinner::m_degreesPerSecond);
    d.field("swingAxis", &Spinner::m_swingAxis);
    d.field("swing", &Spinner::m_swing);
    d.field("swingPeriod", &Spinner::m_swingPeriod).range(0);
}

void Spinner::onStart() { m_origin = transform().localPosition(); }

void Spinner::onFrame() {
    const float dt = clock().deltaTime();
    m_t += dt;
    transform().rotate(m_degreesPerSecond * dt);
    if (m_swing != 0 && m_swingPeriod > 0) {
        const double phase = glm::two_pi<double>() * m_t / m_swingPeriod;
        // Computed from the origin each time, so rounding never builds up into drift. With swing
        // 2, period 4 and a unit axis, the offset is 2 m at 1 s, 0 at 2 s and -2 m at 3 s. The
        // axis is not normalised, so its length scales the swing.
        transform().setLocalPosition(m_origin + m_swingAxis * (m_swing * static_cast<float>(std::sin(phase))));
    }
}

} // namespace velox
