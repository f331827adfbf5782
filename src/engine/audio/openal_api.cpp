#define VELOX_OPENAL_LOADER
#include "engine/audio/openal_api.h"

#include "engine/core/shared_library.h"

namespace velox::openal {

namespace {

struct Loaded {
    SharedLibrary library;
    Api api;
    bool tried = false;
    bool ok = false;
};

/// Never unloaded: the sound server's threads may outlive any owner.
Loaded& loaded() {
    static Loaded* l = new Loaded;
    return *l;
}

bool load() {
    Loaded& l = loaded();
    if (l.tried) return l.ok;
    l.tried = true;
    if (!l.library.open("libopenal.so.1")) return false;
#define VELOX_OPENAL_LOAD(name)                                                                \
    l.api.name = reinterpret_cast<decltype(&::name)>(l.library.symbol(#name));               \
    if (!l.api.name) return false;
    VELOX_OPENAL_FUNCTIONS(VELOX_OPENAL_LOAD)
#undef VELOX_OPENAL_LOAD
    l.ok = true;
    return true;
}

} // namespace

const Api& api() { return loaded().api; }

ALCdevice* openDevice(const ALCchar* name) { return load() ? loaded().api.alcOpenDevice(name) : nullptr; }

} // namespace velox::openal
