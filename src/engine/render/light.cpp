/*
 * Registers a Light with its scene's RenderWorld on entering the world, takes it out on leaving,
 * and derives the light's direction from its object's transform.
 */
#include "engine/render/light.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/render/render_world.h"

namespace velox {

void Light::describe(Describe& d) {
    d.field("colour", &Light::m_colour);
    d.field("intensity", &Light::m_intensity).range(0);
}

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnterWorld() { scene()->system<RenderWorld>().add(this); }

// Does nothing when the scene or its RenderWorld is absent.
void Light::onLeaveWorld() {
    if (Scene* s = scene())
        if (auto* w = s->findSystem<RenderWorld>()) w->remove(this);
}

} // namespace velox
