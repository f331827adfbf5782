#include "engine/render/window.h"

#include "engine/core/engine.h"

#include <epoxy/gl.h>
#include "engine/input/sdl_api.h"

#include <algorithm>

namespace velox {

Window::Window(Engine& engine) : m_engine(engine) {}

Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last one out also lets SDL release what it shares (its D-Bus connection).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
}

std::string Window::open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display could be opened: ") + SDL_GetError();
    m_videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = std::max(64, options.width), h = std::max(64, options.height);
    if (options.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Created at the desktop's size from the start: a window system without a window
        // manager never resizes it, and SDL would report the desktop's size for a
        // window that still has the windowed size.
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            w = desktop.w;
            h = desktop.h;
        }
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return std::string("the window could not be opened: ") + SDL_GetError();
    m_window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return std::string("Velox needs OpenGL 3.3 or newer, and this display offers no such context (") + SDL_GetError() + ")";
    m_context = context;
    if (epoxy_gl_version() < 33)
        return "Velox needs OpenGL 3.3 or newer; this display offers OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
               std::to_string(epoxy_gl_version() % 10);
    m_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_glDescription = std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
    // A full-screen window takes the display's size only once the window system has
    // handled the request: let it, so the first frame is drawn at the real size.
    SDL_PumpEvents();
    updateScreenSize();
    const glm::ivec2 size = m_engine.screenSize();
    m_engine.log().info("window {}x{}{}, {}{}", size.x, size.y, options.fullScreen ? " full screen" : "", m_glDescription,
                        m_vsync ? ", vsync" : "");
    return {};
}

glm::ivec2 Window::drawableSize() const {
    if (!m_window) return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    return {w, h};
}

void Window::updateScreenSize() {
    const glm::ivec2 size = drawableSize();
    if (size.x > 0 && size.y > 0 && size != m_engine.screenSize()) m_engine.setScreenSize(size);
}

void Window::swapBuffers() {
    if (m_window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

void Window::beginFrame() {
    if (!m_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: m_engine.requestQuit(0); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) updateScreenSize();
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat && event.key.keysym.sym >= SDLK_F1 && event.key.keysym.sym <= SDLK_F12 && m_functionKeys)
                m_functionKeys(event.key.keysym.sym - SDLK_F1 + 1);
            break;
        default: break;
        }
        if (m_sink) m_sink(&event);
    }
    // Not every change of size comes with an event (a full-screen switch the window
    // system finishes later, a window manager that places the window): the screen
    // follows the drawable area as it is.
    updateScreenSize();
}

std::vector<Resolution> Window::resolutions() const {
    std::vector<Resolution> out;
    const int display = m_window ? std::max(0, SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(m_window))) : 0;
    const int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        const Resolution r{mode.w, mode.h, mode.refresh_rate};
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    if (out.empty()) out.push_back(currentResolution());
    std::stable_sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height != b.height ? a.height < b.height : a.refreshRate < b.refreshRate;
    });
    return out;
}

Resolution Window::currentResolution() const {
    const glm::ivec2 size = drawableSize();
    SDL_DisplayMode mode{};
    int refresh = 0;
    if (m_window && SDL_GetWindowDisplayMode(static_cast<SDL_Window*>(m_window), &mode) == 0) refresh = mode.refresh_rate;
    return {size.x, size.y, refresh};
}

bool Window::isFullScreen() const {
    return m_window && (SDL_GetWindowFlags(static_cast<SDL_Window*>(m_window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::setResolution(int width, int height, bool fullScreen) {
    if (!m_window || width <= 0 || height <= 0) {
        m_engine.log().warning("refused screen size {}x{}", width, height);
        return false;
    }
    auto* window = static_cast<SDL_Window*>(m_window);
    if (fullScreen) {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        SDL_DisplayMode closest{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) {
            m_engine.log().warning("the display refused {}x{} full screen: {}", width, height, SDL_GetError());
            return false;
        }
        // The window takes the mode's size before it goes full screen: without a window
        // manager nothing else would resize it, and it would fill only a corner.
        if (!isFullScreen()) SDL_SetWindowSize(window, closest.w, closest.h);
        if (SDL_SetWindowDisplayMode(window, &closest) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            m_engine.log().warning("the display refused {}x{} full screen: {}", width, height, SDL_GetError());
            return false;
        }
        if (closest.w != width || closest.h != height)
            m_engine.log().info("the display has no {}x{} mode; full screen at {}x{}", width, height, closest.w, closest.h);
        SDL_PumpEvents();
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, width, height);
    }
    updateScreenSize();
    return true;
}

bool Window::resizeWindow(int width, int height) {
    if (!m_window || width <= 0 || height <= 0) return false;
    SDL_SetWindowSize(static_cast<SDL_Window*>(m_window), width, height);
    SDL_PumpEvents();
    updateScreenSize();
    return true;
}

bool Window::minimiseWindow() {
    if (!m_window) return false;
    auto* window = static_cast<SDL_Window*>(m_window);
    SDL_MinimizeWindow(window);
    SDL_PumpEvents();
    // Only a window manager iconifies a window; without one (a bare X server) the
    // window is hidden instead, which is the same to the game: nothing of it shows.
    if (!isMinimised()) SDL_HideWindow(window);
    return true;
}

bool Window::restoreWindow() {
    if (!m_window) return false;
    auto* window = static_cast<SDL_Window*>(m_window);
    SDL_ShowWindow(window);
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    SDL_PumpEvents();
    updateScreenSize();
    return true;
}

bool Window::isMinimised() const {
    if (!m_window) return false;
    const Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(m_window));
    return (flags & SDL_WINDOW_MINIMIZED) != 0 || (flags & SDL_WINDOW_SHOWN) == 0;
}

} // namespace velox
