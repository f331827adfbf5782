#pragma once

namespace velox {

class TypeRegistry;

/// Registers every engine class that data files may name. Each module has its own
/// function, defined beside its classes.
void registerEngineTypes(TypeRegistry& types);

void registerCoreTypes(TypeRegistry& types);
void registerPhysicsTypes(TypeRegistry& types);
void registerPathTypes(TypeRegistry& types);
void registerInputTypes(TypeRegistry& types);
void registerUiTypes(TypeRegistry& types);
void registerRenderTypes(TypeRegistry& types);
void registerAudioTypes(TypeRegistry& types);
void registerServiceTypes(TypeRegistry& types);

} // namespace velox
