/*
 * Turns SDL events into entries in Input's queue. start() brings up SDL's controller subsystem,
 * and pollPadEvents() then drains the pad events and passes them to handle(), which also accepts
 * the key, mouse and touch events that the poll leaves alone. m_devices maps SDL instance ids to
 * open pads, and button or axis events from a pad that is not in it are dropped. m_fingers gives
 * each finger on the screen a small pointer id from its down event to its up event.
 */
#include "engine/input/sdl_input_backend.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/input/pad_layout.h"

#include "engine/input/sdl_api.h"

#include <algorithm>

namespace velox {
int keyCodeForSdlKey(int sdlKeycode) {
    const SDL_Keycode sym = static_cast<SDL_Keycode>(sdlKeycode);
    // SDL key codes in this range are ASCII, as are ours, so 'a' (97) passes straight through; the
    // name test keeps out numbers the table does not know.
    if (sym >= 8 && sym <= 127 && !keyCodeName(static_cast<KeyCode>(sym)).empty()) return static_cast<KeyCode>(sym);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return Key::F1 + (sym - SDLK_F1);
    // SDL numbers F13 and up in a block apart from F1 to F12, hence the second range: F13 becomes
    // 282 + 12 = 294.
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return Key::F1 + 12 + (sym - SDLK_F13);
    // Keypad 0 comes after 9 in SDL's order, so it cannot join this range and has its own case
    // below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return Key::Keypad0 + 1 + (sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_KP_0: return Key::Keypad0;
    // Bare numbers from here on are codes that have a name in the key_codes.cpp table but no
    // constant in Key.
    case SDLK_KP_PERIOD: return 266;
    case SDLK_KP_DIVIDE: return 267;
    case SDLK_KP_MULTIPLY: return 268;
    case SDLK_KP_MINUS: return 269;
    case SDLK_KP_PLUS: return 270;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_KP_EQUALS: return 272;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_INSERT: return 277;
    case SDLK_HOME: return 278;
    case SDLK_END: return 279;
    case SDLK_PAGEUP: return 280;
    case SDLK_PAGEDOWN: return 281;
    case SDLK_NUMLOCKCLEAR: return 300;
    case SDLK_CAPSLOCK: return 301;
    case SDLK_SCROLLLOCK: return 302;
    case SDLK_RSHIFT: return 303;
    case SDLK_LSHIFT: return 304;
    case SDLK_RCTRL: return 305;
    case SDLK_LCTRL: return 306;
    case SDLK_RALT: return 307;
    case SDLK_LALT: return 308;
#ifdef __APPLE__
    // On Apple systems SDL's GUI keys are the Command keys; elsewhere they take 311 and 312,
    // LeftWindows and RightWindows.
    case SDLK_RGUI: return 309;
    case SDLK_LGUI: return 310;
#else
    case SDLK_LGUI: return 311;
    case SDLK_RGUI: return 312;
#endif
    case SDLK_MODE: return 313;
    case SDLK_HELP: return 315;
    case SDLK_PRINTSCREEN: return 316;
    case SDLK_SYSREQ: return 317;
    case SDLK_PAUSE: return 19;
    case SDLK_APPLICATION:
    case SDLK_MENU: return 319;
    case SDLK_CLEAR: return 12;
    default: return Key::None;
    }
}

namespace {

/// SDL mouse buttons (1 left, 2 middle, 3 right, 4–5 extra) as Mouse0..Mouse6 numbers.
int mouseButtonNumber(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    // SDL counts the middle button before the right one; our numbers have them the other way
    // round.
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Buttons 4 to 7 become Mouse3 to Mouse6; higher ones have no key code and are dropped.
    default: return sdlButton >= 4 && sdlButton <= 7 ? sdlButton - 1 : -1;
    }
}

} // namespace

SdlInputBackend::SdlInputBackend(Input& input) : m_input(input) {}

// Pads are closed while SDL's subsystem is still up, since their handles do not survive its
// shutdown. Unlike closeDevice(), this queues no disconnect.
SdlInputBackend::~SdlInputBackend() {
    for (auto& [id, d] : m_devices) {
        if (d.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(d.handle));
        else SDL_JoystickClose(static_cast<SDL_Joystick*>(d.handle));
    }
    m_devices.clear();
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInputBackend::start() {
    // SDL counts subsystem starts, so m_started keeps them to one, matched by the single quit in
    // the destructor.
    if (m_started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        m_input.engine().log().warning("Game pads are not available: {}", SDL_GetError());
        return false;
    }
    SDL_GameControllerEventState(SDL_ENABLE);
    SDL_JoystickEventState(SDL_ENABLE);
    // A touch screen (not a touch pad, which moves the mouse) asks for touch controls.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) m_input.setTouchControls(true);
    m_started = true;
    return true;
}

void SdlInputBackend::pollPadEvents() {
    if (!m_started) return;
    // SDL_PeepEvents does not gather new events itself, so they are pumped into the queue first.
    SDL_PumpEvents();
    SDL_Event events[32];
    for (;;) {
        // The type range covers joystick and controller events only, so window, key and mouse
        // events stay queued for whoever reads them. Forty waiting events arrive as 32, then 8,
        // and an empty read ends the loop.
        const int n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) handle(&events[i]);
    }
}

void SdlInputBackend::openDevice(int deviceIndex, bool controller) {
    if (!m_started) return;
    // The device index is only good for opening; later events name the pad by its instance id,
    // which is therefore the key of m_devices.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad that is already open is not opened or announced again.
    if (id < 0 || m_devices.count(id)) return;
    Device d;
    d.controller = controller;
    const char* name = nullptr;
    if (controller) {
        SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
        if (!gc) return;
        d.handle = gc;
        name = SDL_GameControllerName(gc);
    } else {
        SDL_Joystick* js = SDL_JoystickOpen(deviceIndex);
        if (!js) return;
        d.handle = js;
        // Needed later to place the hat's axes after the raw ones.
        d.rawAxes = SDL_JoystickNumAxes(js);
        name = SDL_JoystickName(js);
    }
    // Stored only once the open has succeeded, so each entry has a handle to close.
    m_devices[id] = d;
    m_input.queuePadConnected(id, name ? name : "Pad");
}

void SdlInputBackend::closeDevice(int instanceId) {
    auto it = m_devices.find(instanceId);
    // SDL reports the removal of a controller both as a controller and as a joystick; the second
    // report finds nothing and ends here.
    if (it == m_devices.end()) return;
    if (it->second.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.handle));
    else SDL_JoystickClose(static_cast<SDL_Joystick*>(it->second.handle));
    m_devices.erase(it);
    m_input.queuePadDisconnected(instanceId);
}

void SdlInputBackend::controllerButton(int id, Device& d, int sdlButton, bool down) {
    const int b = padButtonForControllerButton(sdlButton);
    if (b < 0) return;
    m_input.queuePadButton(id, b, down);
    // Relies on the d-pad buttons being 0 to 3 in the order up, down, left, right, which is also
    // the order of d.dpad. Opposite directions held together cancel to 0.
    if (b <= PadButton::DpadRight) {
        // The d-pad also reads as two axes: x right +1, y down +1.
        d.dpad[b] = down;
        m_input.queuePadAxis(id, PadAxis::DpadX, (d.dpad[3] ? 1.f : 0.f) - (d.dpad[2] ? 1.f : 0.f));
        m_input.queuePadAxis(id, PadAxis::DpadY, (d.dpad[1] ? 1.f : 0.f) - (d.dpad[0] ? 1.f : 0.f));
    }
}

void SdlInputBackend::controllerAxis(int id, Device& d, int sdlAxis, int raw) {
    const int a = padAxisForControllerAxis(sdlAxis);
    if (a == 0) return;
    const float v = padAxisValue(sdlAxis, raw);
    m_input.queuePadAxis(id, a, v);
    if (a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger) {
        const int t = a == PadAxis::LeftTrigger ? 0 : 1;
        // A raw reading of 16383 is just under half and 16384 just over, so that step presses the
        // button. The stored state limits the queue to changes, although the axis itself is queued
        // for each event.
        const bool pressed = v > 0.5f;
        if (pressed != d.triggerButton[t]) {
            d.triggerButton[t] = pressed;
            m_input.queuePadButton(id, t == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger, pressed);
        }
    }
}

int SdlInputBackend::pointerIdForFinger(long long fingerId, bool create) {
    auto it = m_fingers.find(fingerId);
    if (it != m_fingers.end()) return it->second;
    // A move or up from a finger whose down was not seen gets no id, and handle() drops it.
    if (!create) return -1;
    int id = 1;
    // Finds the lowest free id from 1: with 1 and 3 in use, a new finger gets 2. The break leaves
    // before ++id, so id is still the free one.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [f, p] : m_fingers) taken = taken || p == id;
        if (!taken) break;
    }
    m_fingers[fingerId] = id;
    return id;
}

void SdlInputBackend::handle(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat of a held key is not a new press.
        if (e.key.repeat) return;
        const KeyCode code = keyCodeForSdlKey(e.key.keysym.sym);
        if (code != Key::None) m_input.queueKey(code, e.type == SDL_KEYDOWN);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return; // the finger events carry touches
        const int b = mouseButtonNumber(e.button.button);
        if (b >= 0)
            m_input.queueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                     {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        return;
    }
    case SDL_MOUSEMOTION:
        // Mouse motion that SDL makes up from touches would double the finger events.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        m_input.queueMouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const glm::vec2 screen = glm::vec2(m_input.engine().screenSize());
        // SDL gives finger positions as fractions of the window: 0.5 across a screen 1920 wide is
        // 960.
        const glm::vec2 pos{e.tfinger.x * screen.x, e.tfinger.y * screen.y};
        const int id = pointerIdForFinger(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0) return;
        const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                          : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                   : PointerEvent::Kind::Move;
        m_input.queuePointer(PointerEvent{kind, id, pos});
        // Forgotten only after the up is queued, since the lookup above needs the entry; the id is
        // then free for the next finger.
        if (e.type == SDL_FINGERUP) m_fingers.erase(static_cast<long long>(e.tfinger.fingerId));
        return;
    }
    // `which` is a device index in the added events but an instance id in the removed ones.
    case SDL_CONTROLLERDEVICEADDED: openDevice(e.cdevice.which, true); return;
    case SDL_JOYDEVICEADDED:
        // A known controller raises both added events; it is left to the controller case, so that
        // it is not opened as a plain joystick.
        if (!SDL_IsGameController(e.jdevice.which)) openDevice(e.jdevice.which, false);
        return;
    case SDL_CONTROLLERDEVICEREMOVED: closeDevice(e.cdevice.which); return;
    case SDL_JOYDEVICEREMOVED: closeDevice(e.jdevice.which); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = m_devices.find(e.cbutton.which);
        // A pad opened as a controller still raises joystick events too. Controller events are
        // taken only for controllers and joystick events only for the rest, or one press would be
        // queued twice under different numbers.
        if (it != m_devices.end() && it->second.controller)
            controllerButton(e.cbutton.which, it->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = m_devices.find(e.caxis.which);
        if (it != m_devices.end() && it->second.controller) controllerAxis(e.caxis.which, it->second, e.caxis.axis, e.caxis.value);
        return;
    }
    case SDL_JOYAXISMOTION: {
        auto it = m_devices.find(e.jaxis.which);
        if (it == m_devices.end() || it->second.controller) return;
        // SDL counts raw axes from 0, ours start at 1.
        m_input.queuePadAxis(e.jaxis.which, e.jaxis.axis + 1, std::clamp(e.jaxis.value / 32767.f, -1.f, 1.f));
        return;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        auto it = m_devices.find(e.jbutton.which);
        if (it == m_devices.end() || it->second.controller) return;
        m_input.queuePadButton(e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
        return;
    }
    case SDL_JOYHATMOTION: {
        auto it = m_devices.find(e.jhat.which);
        if (it == m_devices.end() || it->second.controller || e.jhat.hat != 0) return;
        // The first hat follows the raw axes as an x and a y axis.
        const int ax = it->second.rawAxes + 1;
        // With four raw axes the hat lands on 5 and 6. A diagonal sets two bits, so up and right
        // together give x 1 and y −1.
        const float x = (e.jhat.value & SDL_HAT_RIGHT ? 1.f : 0.f) - (e.jhat.value & SDL_HAT_LEFT ? 1.f : 0.f);
        const float y = (e.jhat.value & SDL_HAT_DOWN ? 1.f : 0.f) - (e.jhat.value & SDL_HAT_UP ? 1.f : 0.f);
        m_input.queuePadAxis(e.jhat.which, ax, x);
        m_input.queuePadAxis(e.jhat.which, ax + 1, y);
        return;
    }
    default: return;
    }
}

} // namespace velox
