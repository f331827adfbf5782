#pragma once

#include <map>

namespace velox {

class Input;

/// Our key code for an SDL key (an SDL_Keycode value: keyboard layout, not position);
/// 0 for keys the game has no code for.
int keyCodeForSdlKey(int sdlKeycode);

/// Turns SDL events into Input events: keyboard by key, mouse buttons and motion, touch
/// fingers as pointers, game controllers through SDL's controller database (the fixed
/// layout of pad_layout.h) and other joysticks in raw order. Internal to Input.
class SdlInputBackend {
public:
    explicit SdlInputBackend(Input& input);
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// Starts SDL's game-controller subsystem. False (logged) when it cannot.
    bool start();
    /// Handles one `SDL_Event`.
    void handle(const void* sdlEvent);
    /// Takes only pad events from SDL's queue (window events stay for the window).
    void pollPadEvents();

private:
    struct Device {
        void* handle = nullptr; ///< SDL_GameController* or SDL_Joystick*
        bool controller = false;
        int rawAxes = 0;
        bool dpad[4] = {false, false, false, false}; // up, down, left, right
        bool triggerButton[2] = {false, false};
    };
    void openDevice(int deviceIndex, bool controller);
    void closeDevice(int instanceId);
    void controllerButton(int id, Device& d, int sdlButton, bool down);
    void controllerAxis(int id, Device& d, int sdlAxis, int raw);
    int pointerIdForFinger(long long fingerId, bool create);

    Input& m_input;
    bool m_started = false;
    std::map<int, Device> m_devices; // by SDL instance id
    std::map<long long, int> m_fingers;
};

} // namespace velox
