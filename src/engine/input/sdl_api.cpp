#define VELOX_SDL_LOADER
#include "engine/input/sdl_api.h"

#include "engine/core/shared_library.h"

#include <string>

namespace velox::sdl {

namespace {

struct Loaded {
    SharedLibrary library;
    Api api;
    bool tried = false;
    bool ok = false;
};

/// Never unloaded: SDL's threads and exit handlers may outlive any owner.
Loaded& loaded() {
    static Loaded* l = new Loaded;
    return *l;
}

bool load() {
    Loaded& l = loaded();
    if (l.tried) return l.ok;
    l.tried = true;
    if (!l.library.open("libSDL2-2.0.so.0")) return false;
#define VELOX_SDL_LOAD(name)                                                                   \
    l.api.name = reinterpret_cast<decltype(&::name)>(l.library.symbol(#name));               \
    if (!l.api.name) return false;
    VELOX_SDL_FUNCTIONS(VELOX_SDL_LOAD)
#undef VELOX_SDL_LOAD
    l.ok = true;
    return true;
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
    static std::string why;
    why = "SDL could not be loaded (" + l.library.error() + ")";
    return why.c_str();
}

} // namespace velox::sdl
