/*
 * Hands nine render component types, from cameras and lights to small behaviours such as the
 * spinner, to the type registry it is given. It keeps no state of its own, and a further component
 * needs its own line here to be registered by this call.
 */
#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/screen_label.h"
#include "engine/render/speed_field_of_view.h"
#include "engine/render/spinner.h"
#include "engine/render/static_batch.h"

namespace velox {

void registerRenderTypes(TypeRegistry& types) {
    types.addComponent<Camera>();
    types.addComponent<Light>();
    types.addComponent<Environment>();
    types.addComponent<MeshRenderer>();
    types.addComponent<ParticleEmitter>();
    types.addComponent<ScreenLabel>();
    types.addComponent<Spinner>();
    types.addComponent<StaticBatch>();
    types.addComponent<SpeedFieldOfView>();
}

} // namespace velox
