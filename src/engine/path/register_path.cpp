/*
 * Adds TrackPath to the given type registry as a component type.
 */
#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"
#include "engine/path/track_path.h"

namespace velox {

void registerPathTypes(TypeRegistry& types) {
    types.addComponent<TrackPath>();
}

} // namespace velox
