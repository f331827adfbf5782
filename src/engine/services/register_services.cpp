#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"

namespace velox {

// The application services are engine services, not components: nothing to register.
void registerServiceTypes(TypeRegistry& types) {
    (void)types;
}

} // namespace velox
