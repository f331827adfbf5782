/*
 * Loads SDL on the first initSubSystem() call and forwards to the function pointers bound then.
 * The define stops the header from turning SDL names into macros, which would rewrite the member
 * names used below.
 */
#define VELOX_SDL_LOADER
#include "engine/input/sdl_api.h"

#include "engine/core/shared_library.h"

#include <string>

namespace velox::sdl {

namespace {

using Loaded = LoadedLibrary<Api>;
Loaded& loaded() { return Loaded::instance(); }

bool load() {
    return loaded().load("libSDL2-2.0.so.0", [](SharedLibrary& library, Api& api) {
// Looks each symbol up by its own name; the first one missing fails the load.
#define VELOX_SDL_BIND(name) \
    if (!library.bind(#name, api.name)) return false;
        VELOX_SDL_FUNCTIONS(VELOX_SDL_BIND)
#undef VELOX_SDL_BIND
        return true;
    });
}

} // namespace

const Api& api() { return loaded().api; }

int initSubSystem(Uint32 flags) { return load() ? loaded().api.SDL_InitSubSystem(flags) : -1; }

void quitSubSystem(Uint32 flags) {
    if (loaded().ok) loaded().api.SDL_QuitSubSystem(flags);
}

Uint32 wasInit(Uint32 flags) { return loaded().ok ? loaded().api.SDL_WasInit(flags) : 0; }

void quit() {
    if (loaded().ok) loaded().api.SDL_Quit();
}

const char* getError() {
    Loaded& l = loaded();
    if (l.ok) return l.api.SDL_GetError();
    // Static, so the returned pointer outlives the call; the next failing call overwrites the
    // text.
    static std::string why;
    why = "SDL could not be loaded (" + l.library.error() + ")";
    return why.c_str();
}

} // namespace velox::sdl
