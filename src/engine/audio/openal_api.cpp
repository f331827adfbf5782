/*
 * Fills one shared table of OpenAL function pointers when a device is opened. The macro keeps the
 * header from redirecting the OpenAL names; otherwise alcOpenDevice below would expand into
 * openDevice itself.
 */
#define VELOX_OPENAL_LOADER
#include "engine/audio/openal_api.h"

#include "engine/core/shared_library.h"

namespace velox::openal {

namespace {

using Loaded = LoadedLibrary<Api>;
Loaded& loaded() { return Loaded::instance(); }

bool load() {
    return loaded().load("libopenal.so.1", [](SharedLibrary& library, Api& api) {
// One function that cannot be bound fails the whole load.
#define VELOX_OPENAL_BIND(name) \
    if (!library.bind(#name, api.name)) return false;
        VELOX_OPENAL_FUNCTIONS(VELOX_OPENAL_BIND)
#undef VELOX_OPENAL_BIND
        return true;
    });
}

} // namespace

const Api& api() { return loaded().api; }

ALCdevice* openDevice(const ALCchar* name) { return load() ? loaded().api.alcOpenDevice(name) : nullptr; }

} // namespace velox::openal
