#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"

namespace velox {

void registerServiceTypes(TypeRegistry& types) {
    (void)types;
}

} // namespace velox
