#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Describe;
struct PointerEvent;
} // namespace velox

class CarController;
class InitMobileInputs;

/// One on-screen touch button. A finger (or the mouse) going down on the button turns on
/// the car controls it stands for, going up turns them off again; the car keeps the held
/// state in its own flags, so the button remembers nothing but which car it drives.
class MobileButtons : public velox::Behaviour {
    VELOX_COMPONENT(MobileButtons)
public:
    /// The touch-button group; gives the car when `carController` is not set.
    InitMobileInputs* grpInputs = nullptr;
    /// The car this button drives; taken from `grpInputs` on the first touch. Not owned.
    CarController* carController = nullptr;
    /// Which controls this button operates; every one that is true acts.
    bool btn_Left = false;
    bool btn_Right = false;
    bool btn_Accelerate = false;
    bool btn_Break = false;
    bool btn_Respawn = false;

    /// Finger down on the button. The pointer data is not used.
    void OnPointerDownDelegate(const velox::PointerEvent& data);
    /// Finger up from the button (wherever the finger is by then).
    void OnPointerUpDelegate(const velox::PointerEvent& data);

protected:
    /// Registers the two handlers with the button's own event trigger (added when the
    /// scene gave the button none).
    void onStart() override;

private:
    /// The car to drive, looked up once; nullptr while player 1's car has not attached.
    CarController* car();
};
