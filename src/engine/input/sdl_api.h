#pragma once

// SDL, loaded the first time a window or the game pads start rather than when the
// program starts, so that a headless run maps none of SDL's window-system and sound
// libraries. Platform code includes this instead of <SDL.h> and calls SDL as usual;
// every SDL function it calls is listed here. Starting a subsystem when SDL cannot be
// loaded fails like any other SDL start, with the reason from SDL_GetError().

#include <SDL.h>

#define VELOX_SDL_FUNCTIONS(X) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyWindow) \
    X(SDL_GL_CreateContext) \
    X(SDL_GL_DeleteContext) \
    X(SDL_GL_GetDrawableSize) \
    X(SDL_GL_SetAttribute) \
    X(SDL_GL_SetSwapInterval) \
    X(SDL_GL_SwapWindow) \
    X(SDL_GameControllerClose) \
    X(SDL_GameControllerEventState) \
    X(SDL_GameControllerName) \
    X(SDL_GameControllerOpen) \
    X(SDL_GetClosestDisplayMode) \
    X(SDL_GetDesktopDisplayMode) \
    X(SDL_GetDisplayMode) \
    X(SDL_GetError) \
    X(SDL_GetNumDisplayModes) \
    X(SDL_GetNumTouchDevices) \
    X(SDL_GetTouchDevice) \
    X(SDL_GetTouchDeviceType) \
    X(SDL_GetWindowDisplayIndex) \
    X(SDL_GetWindowDisplayMode) \
    X(SDL_GetWindowFlags) \
    X(SDL_HideWindow) \
    X(SDL_InitSubSystem) \
    X(SDL_IsGameController) \
    X(SDL_JoystickAttachVirtual) \
    X(SDL_JoystickClose) \
    X(SDL_JoystickDetachVirtual) \
    X(SDL_JoystickEventState) \
    X(SDL_JoystickGetDeviceInstanceID) \
    X(SDL_JoystickInstanceID) \
    X(SDL_JoystickName) \
    X(SDL_JoystickNumAxes) \
    X(SDL_JoystickOpen) \
    X(SDL_JoystickSetVirtualAxis) \
    X(SDL_JoystickSetVirtualButton) \
    X(SDL_MinimizeWindow) \
    X(SDL_NumJoysticks) \
    X(SDL_PeepEvents) \
    X(SDL_PollEvent) \
    X(SDL_PumpEvents) \
    X(SDL_Quit) \
    X(SDL_QuitSubSystem) \
    X(SDL_RaiseWindow) \
    X(SDL_RestoreWindow) \
    X(SDL_SetWindowDisplayMode) \
    X(SDL_SetWindowFullscreen) \
    X(SDL_SetWindowSize) \
    X(SDL_ShowWindow) \
    X(SDL_WasInit)

namespace velox::sdl {

struct Api {
#define VELOX_SDL_POINTER(name) decltype(&::name) name = nullptr;
    VELOX_SDL_FUNCTIONS(VELOX_SDL_POINTER)
#undef VELOX_SDL_POINTER
};

/// SDL's functions; filled once a subsystem has started.
const Api& api();
/// SDL_InitSubSystem, loading SDL first: -1 when it cannot be loaded.
int initSubSystem(Uint32 flags);
/// These do nothing (or answer "nothing started") while SDL is not loaded.
void quitSubSystem(Uint32 flags);
Uint32 wasInit(Uint32 flags);
void quit();
/// SDL's last error, or why SDL could not be loaded.
const char* getError();

} // namespace velox::sdl

#ifndef VELOX_SDL_LOADER
#define SDL_CreateWindow ::velox::sdl::api().SDL_CreateWindow
#define SDL_DestroyWindow ::velox::sdl::api().SDL_DestroyWindow
#define SDL_GL_CreateContext ::velox::sdl::api().SDL_GL_CreateContext
#define SDL_GL_DeleteContext ::velox::sdl::api().SDL_GL_DeleteContext
#define SDL_GL_GetDrawableSize ::velox::sdl::api().SDL_GL_GetDrawableSize
#define SDL_GL_SetAttribute ::velox::sdl::api().SDL_GL_SetAttribute
#define SDL_GL_SetSwapInterval ::velox::sdl::api().SDL_GL_SetSwapInterval
#define SDL_GL_SwapWindow ::velox::sdl::api().SDL_GL_SwapWindow
#define SDL_GameControllerClose ::velox::sdl::api().SDL_GameControllerClose
#define SDL_GameControllerEventState ::velox::sdl::api().SDL_GameControllerEventState
#define SDL_GameControllerName ::velox::sdl::api().SDL_GameControllerName
#define SDL_GameControllerOpen ::velox::sdl::api().SDL_GameControllerOpen
#define SDL_GetClosestDisplayMode ::velox::sdl::api().SDL_GetClosestDisplayMode
#define SDL_GetDesktopDisplayMode ::velox::sdl::api().SDL_GetDesktopDisplayMode
#define SDL_GetDisplayMode ::velox::sdl::api().SDL_GetDisplayMode
#define SDL_GetNumDisplayModes ::velox::sdl::api().SDL_GetNumDisplayModes
#define SDL_GetNumTouchDevices ::velox::sdl::api().SDL_GetNumTouchDevices
#define SDL_GetTouchDevice ::velox::sdl::api().SDL_GetTouchDevice
#define SDL_GetTouchDeviceType ::velox::sdl::api().SDL_GetTouchDeviceType
#define SDL_GetWindowDisplayIndex ::velox::sdl::api().SDL_GetWindowDisplayIndex
#define SDL_GetWindowDisplayMode ::velox::sdl::api().SDL_GetWindowDisplayMode
#define SDL_GetWindowFlags ::velox::sdl::api().SDL_GetWindowFlags
#define SDL_HideWindow ::velox::sdl::api().SDL_HideWindow
#define SDL_IsGameController ::velox::sdl::api().SDL_IsGameController
#define SDL_JoystickAttachVirtual ::velox::sdl::api().SDL_JoystickAttachVirtual
#define SDL_JoystickClose ::velox::sdl::api().SDL_JoystickClose
#define SDL_JoystickDetachVirtual ::velox::sdl::api().SDL_JoystickDetachVirtual
#define SDL_JoystickEventState ::velox::sdl::api().SDL_JoystickEventState
#define SDL_JoystickGetDeviceInstanceID ::velox::sdl::api().SDL_JoystickGetDeviceInstanceID
#define SDL_JoystickInstanceID ::velox::sdl::api().SDL_JoystickInstanceID
#define SDL_JoystickName ::velox::sdl::api().SDL_JoystickName
#define SDL_JoystickNumAxes ::velox::sdl::api().SDL_JoystickNumAxes
#define SDL_JoystickOpen ::velox::sdl::api().SDL_JoystickOpen
#define SDL_JoystickSetVirtualAxis ::velox::sdl::api().SDL_JoystickSetVirtualAxis
#define SDL_JoystickSetVirtualButton ::velox::sdl::api().SDL_JoystickSetVirtualButton
#define SDL_MinimizeWindow ::velox::sdl::api().SDL_MinimizeWindow
#define SDL_NumJoysticks ::velox::sdl::api().SDL_NumJoysticks
#define SDL_PeepEvents ::velox::sdl::api().SDL_PeepEvents
#define SDL_PollEvent ::velox::sdl::api().SDL_PollEvent
#define SDL_PumpEvents ::velox::sdl::api().SDL_PumpEvents
#define SDL_RaiseWindow ::velox::sdl::api().SDL_RaiseWindow
#define SDL_RestoreWindow ::velox::sdl::api().SDL_RestoreWindow
#define SDL_SetWindowDisplayMode ::velox::sdl::api().SDL_SetWindowDisplayMode
#define SDL_SetWindowFullscreen ::velox::sdl::api().SDL_SetWindowFullscreen
#define SDL_SetWindowSize ::velox::sdl::api().SDL_SetWindowSize
#define SDL_ShowWindow ::velox::sdl::api().SDL_ShowWindow
#define SDL_InitSubSystem ::velox::sdl::initSubSystem
#define SDL_QuitSubSystem ::velox::sdl::quitSubSystem
#define SDL_WasInit ::velox::sdl::wasInit
#define SDL_Quit ::velox::sdl::quit
#define SDL_GetError ::velox::sdl::getError
#endif
