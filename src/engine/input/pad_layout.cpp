/*
 * Translates SDL game-controller axes, buttons and raw readings into the engine's own numbering
 * and scale, without keeping any state. "None" is 0 for axes, which count from 1, but −1 for
 * buttons, where 0 is DpadUp.
 */
#include "engine/input/pad_layout.h"

#include <SDL.h>

#include <algorithm>

namespace velox {

int padAxisForControllerAxis(int controllerAxis) {
    switch (controllerAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftStickX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftStickY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightStickX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightStickY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    // DpadX and DpadY have no case because SDL reports the d-pad as buttons;
    // SdlInputBackend::controllerButton builds those axes.
    default: return 0;
    }
}

int padButtonForControllerButton(int controllerButton) {
    switch (controllerButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_MISC1: return PadButton::Misc;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return PadButton::Paddle1;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return PadButton::Paddle2;
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    // The trigger buttons are absent because SDL reports triggers as axes;
    // SdlInputBackend::controllerAxis derives them.
    default: return -1;
    }
}

float padAxisValue(int controllerAxis, int raw) {
    // 32767 gives exactly 1, but −32768 would give about −1.00003, so the clamp brings it back to
    // −1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
    if (controllerAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || controllerAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::max(v, 0.f);
    return v;
}

} // namespace velox
