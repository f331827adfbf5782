#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"

namespace velox {

void registerRenderTypes(TypeRegistry& types) {
    (void)types;
}

} // namespace velox
