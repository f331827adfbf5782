#pragma once

#include <memory>
#include <string>

namespace velox {

/// A game controller that exists only in software (SDL's virtual joysticks), for tests
/// of the SDL pad path: it shows up like a plugged-in controller (six axes, fifteen
/// buttons, SDL's standard controller order) once SDL's game-controller support runs.
class SdlVirtualPad {
public:
    /// Plugs a new virtual controller in; nullptr (SDL's reason in `error`) on failure.
    static std::unique_ptr<SdlVirtualPad> attach(std::string* error = nullptr);
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    /// Raw values in SDL's controller order (axis: SDL_GameControllerAxis, −32768..32767;
    /// button: SDL_GameControllerButton). They reach the game at the next frame.
    void setAxis(int controllerAxis, int raw);
    void setButton(int controllerButton, bool down);
    /// Unplugs it (also done on destruction).
    void detach();

private:
    SdlVirtualPad() = default;
    void* m_joystick = nullptr;
    int m_instanceId = -1;
};

} // namespace velox
