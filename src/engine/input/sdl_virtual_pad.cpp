/*
 * Plugs in, drives and unplugs a software game controller through SDL's virtual joysticks. A
 * successful attach holds one reference on SDL's game-controller subsystem and an open joystick;
 * detach gives both back. A null joystick marks the pad as unplugged, which turns later setter
 * calls and repeated detaches into no-ops.
 */
#include "engine/input/sdl_virtual_pad.h"

#include "engine/input/sdl_api.h"

namespace velox {

std::unique_ptr<SdlVirtualPad> SdlVirtualPad::attach(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, 15, 0);
    if (index < 0) {
        // The error text is copied before the cleanup, since later SDL calls may replace it.
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_Joystick* js = SDL_JoystickOpen(index);
    if (!js) {
        if (error) *error = SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    std::unique_ptr<SdlVirtualPad> pad(new SdlVirtualPad());
    pad->m_joystick = js;
    pad->m_instanceId = SDL_JoystickInstanceID(js);
    // Triggers rest at the bottom of their range.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    return pad;
}

SdlVirtualPad::~SdlVirtualPad() { detach(); }

void SdlVirtualPad::setAxis(int controllerAxis, int raw) {
    // The cast expects a value already within Sint16.
    if (m_joystick) SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(m_joystick), controllerAxis, static_cast<Sint16>(raw));
}

void SdlVirtualPad::setButton(int controllerButton, bool down) {
    if (m_joystick) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_joystick), controllerButton, down ? 1 : 0);
}

void SdlVirtualPad::detach() {
    if (!m_joystick) return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(m_joystick));
    m_joystick = nullptr;
    // Device indices shift as devices come and go, so the current one is looked up by instance id,
    // which stays fixed.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instanceId) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace velox
