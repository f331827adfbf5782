#pragma once

namespace velox {
class TypeRegistry;
}

/// Registers every game class that data files may name.
void registerGameTypes(velox::TypeRegistry& types);
