/*
 * Advances the scene's particle emitters by the frame's delta time; indexing keeps the loop valid
 * if a step adds one.
 */
#include "engine/render/render_world.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/particle_emitter.h"

namespace velox {

void RenderWorld::lateFrame() {
    const float dt = m_scene.engine().clock().deltaTime();
    for (std::size_t i = 0; i < m_emitters.size(); ++i) m_emitters[i]->step(dt);
}

} // namespace velox
