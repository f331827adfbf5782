/*
 * Fills a TypeRegistry by calling the registration function of each module in turn, core first and
 * services last.
 */
#include "engine/data/builtin_types.h"

namespace velox {

void registerEngineTypes(TypeRegistry& types) {
    registerCoreTypes(types);
    registerPhysicsTypes(types);
    registerPathTypes(types);
    registerInputTypes(types);
    registerUiTypes(types);
    registerRenderTypes(types);
    registerAudioTypes(types);
    registerServiceTypes(types);
}

} // namespace velox
