/*
 * Holds a scene's ambient light, fog and sky settings and registers them with the RenderWorld
 * between entering and leaving the world.
 */
#include "engine/render/environment.h"

#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/render/render_world.h"

#include <algorithm>

namespace velox {

void Environment::describe(Describe& d) {
    d.field("ambientColour", &Environment::m_ambient);
    d.field("fog", &Environment::m_fog);
    d.field("fogColour", &Environment::m_fogColour);
    d.field("fogStart", &Environment::m_fogStart).range(0);
    d.field("fogEnd", &Environment::m_fogEnd).range(0);
    d.field("sky", &Environment::m_sky);
    d.field("skyColour", &Environment::m_skyColour);
}

// The end is measured against the clamped start, so the fog range never has zero length for
// ordinary distances: start -5 and end -10 become 0 and 0.01.
void Environment::setFog(bool on, const glm::vec3& colour, float start, float end) {
    m_fog = on;
    m_fogColour = colour;
    m_fogStart = std::max(0.f, start);
    m_fogEnd = std::max(m_fogStart + 0.01f, end);
}

void Environment::onEnterWorld() { scene()->system<RenderWorld>().add(this); }

void Environment::onLeaveWorld() {
    if (Scene* s = scene())
        if (auto* w = s->findSystem<RenderWorld>()) w->remove(this);
}

} // namespace velox
