/*
 * Turns the player's keys, pad and touch buttons, or the flags set by a computer driver, into the
 * two smoothed values that the physics step reads: Input_Acceleration for drive and btn_Rotation
 * for steering, both between -1 and 1. The buttons only set flags; inputStage merges them with the
 * devices early in an unpaused physics step, before any force is worked out. A computer car takes
 * the same path with a null input, so its flags alone count. UpdateCarInputs loads the bindings
 * that these readings depend on.
 */
#include "vehicle/car_controller.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/prefs/preference_store.h"
#include "common/pref_keys.h"
#include "common/smoothing.h"
#include "vehicle/init_mobile_inputs.h"

#include <string>

using Smoothing::stepToward;

// The control flags that the touch buttons and the AI driver press.

void CarController::Btn_AccelerationActivate() {
    b_btn_Acce = true;
    b_btn_Break = false;
}

void CarController::Btn_AccelerationDeactivate() {
    b_btn_Acce = false;
    b_btn_Break = false;
}

void CarController::Btn_BreakActivate() { b_btn_Break = true; }

// Releasing the brake also lets go of the throttle: a finger still on the accelerator
// has to press it again.
void CarController::Btn_BreakDeactivate() {
    b_btn_Acce = false;
    b_btn_Break = false;
}

// Left and right clear each other, so these calls never leave both flags set. Releasing one does
// not bring the other back, even if its button is still down.
void CarController::Btn_LeftActivate() {
    b_btn_Left = true;
    b_btn_Right = false;
}

void CarController::Btn_LeftDeactivate() { b_btn_Left = false; }

void CarController::Btn_RightActivate() {
    b_btn_Right = true;
    b_btn_Left = false;
}

void CarController::Btn_RightDeactivate() { b_btn_Right = false; }

void CarController::Btn_Respawn() {
    // inputStage tests the same conditions again, because the race may end or a respawn may start
    // between the tap and the next step.
    if (!raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning) b_RespawnMobile = true;
}

void CarController::UpdateCarInputs() {
    const velox::PreferenceStore* prefs = engine()->service<velox::PreferenceStore>();
    // Action slots of the stored bindings: 0 Left, 1 Right, 2 Acceleration, 3 Break, 5 Respawn.
    auto stored = [&](const char* device, int slot) {
        // playerNumber is part of the preference key, so it must be set before the bindings are
        // loaded.
        return prefs ? prefs->getString(PrefKeys::Binding(playerNumber, device, PrefKeys::ActionWords[slot]), "")
                     : std::string();
    };
    using PrefKeys::DevicePad;
    using PrefKeys::DeviceDesktop;
    // The pad bindings are axis names. Equal names for an opposing pair mean one shared axis,
    // which inputThrottle and inputSteering then split by sign.
    Input_Left = stored(DevicePad, 0);
    Input_Right = stored(DevicePad, 1);
    Input_Accelerator = stored(DevicePad, 2);
    Input_Break = stored(DevicePad, 3);
    Respawn = stored(DevicePad, 5);
    key_Left = FindTheKeyCodeUpdate(stored(DeviceDesktop, 0));
    key_Right = FindTheKeyCodeUpdate(stored(DeviceDesktop, 1));
    key_Up = FindTheKeyCodeUpdate(stored(DeviceDesktop, 2));
    key_Down = FindTheKeyCodeUpdate(stored(DeviceDesktop, 3));
    key_Respawn = FindTheKeyCodeUpdate(stored(DeviceDesktop, 5));

    // Only player 1 drives with the on-screen buttons.
    if (playerNumber == 1)
        if (velox::Object* canvas = find("Canvas_MobileButtons"))
            if (auto* mobile = canvas->getComponent<InitMobileInputs>()) mobile->F_InitMobileButtons(&object());
}

int CarController::FindTheKeyCodeUpdate(const std::string& playerLoad) const { return velox::keyCodeFromName(playerLoad); }

void CarController::inputStage(float dt) {
    const velox::Input* in = engine()->service<velox::Input>();
    const bool human = !b_AutoAcceleration;

    // Respawn on request. A touch request waits until nothing blocks it; a key or pad
    // press that is blocked is simply lost.
    const bool keyRequest = human && in && (in->held(key_Respawn) || (playerNumber < 3 && in->button(Respawn)));
    if ((keyRequest || (human && b_RespawnMobile)) && !raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning &&
        !b_AutoAcceleration) {
        // Also drops a touch request that was waiting when a key set off the respawn, so one
        // respawn serves both.
        b_RespawnMobile = false;
        engine()->log().info("Respawn");
        RespawnTheCar();
    }

    inputThrottle(human ? in : nullptr, dt);
    inputSteering(human ? in : nullptr, dt);
}

void CarController::inputThrottle(const velox::Input* in, float dt) {
    bool accelerate = b_btn_Acce;
    bool brake = b_btn_Break;
    if (in) {
        // Separate axes need the accelerator at exactly 1, but any positive brake value counts. On
        // a shared axis negative is throttle: -0.6 accelerates, 0.6 brakes and 0.3 does neither.
        if (Input_Accelerator != Input_Break) {
            accelerate = accelerate || in->axis(Input_Accelerator) == 1.f || in->held(key_Up);
            brake = brake || in->axis(Input_Break) > 0.f || in->held(key_Down);
        } else {
            const float axis = in->axis(Input_Accelerator);
            accelerate = accelerate || axis < -0.5f || in->held(key_Up);
            brake = brake || axis > 0.5f || in->held(key_Down);
        }
    }
    // Throttle wins when both are pressed. It goes from 0 to 1 in 1/8 s; braking swings 1 to -1 in
    // half a second, and release fades 1 to 0 in a quarter.
    if (accelerate) {
        Input_Acceleration = stepToward(Input_Acceleration, 1, 8 * dt);
        b_CarAccelerate = true;
    } else if (brake) {
        Input_Acceleration = stepToward(Input_Acceleration, -1, 4 * dt);
        // True for the brake as well: the flag means that a pedal is pressed, and onPhysicsStep
        // uses it to withhold the standing car's extra grip.
        b_CarAccelerate = true;
    } else {
        Input_Acceleration = stepToward(Input_Acceleration, 0, 4 * dt);
        b_CarAccelerate = false;
    }
}

void CarController::inputSteering(const velox::Input* in, float dt) {
    enum class Steer { Left, Right, Hold, Release };
    Steer steer = Steer::Release;
    if (!in) {
        // The computer driver (or a car with no input at all) steers with the flags only.
        steer = b_btn_Left ? Steer::Left : b_btn_Right ? Steer::Right : Steer::Release;
    } else {
        // A held direction wins over a newly pressed opposite one.
        const bool keyLeft = in->held(key_Left);
        const bool keyRight = in->held(key_Right);
        const bool anyFlag = b_btn_Left || b_btn_Right;
        bool padLeft, padRight, padMoved;
        if (Input_Left != Input_Right) {
            const float l = in->axis(Input_Left), r = in->axis(Input_Right);
            padLeft = l >= 0.4f;
            padRight = r >= 0.4f;
            padMoved = l != 0.f || r != 0.f;
        } else {
            const float axis = in->axis(Input_Left);
            padLeft = axis <= -0.4f;
            padRight = axis >= 0.4f;
            padMoved = axis != 0.f;
        }
        // turnDirection remembers the side being steered and shuts out the other. Swapping left
        // for right therefore normally passes through one Release step, which resets it to 0 and
        // lets the new side in.
        if (turnDirection != 1 && (b_btn_Left || padLeft || keyLeft)) steer = Steer::Left;
        else if (turnDirection != -1 && (b_btn_Right || padRight || keyRight)) steer = Steer::Right;
        else if (anyFlag && padMoved && (keyLeft || keyRight)) steer = Steer::Hold;
    }

    switch (steer) {
    case Steer::Left:
    case Steer::Right: {
        const float target = steer == Steer::Left ? -1.f : 1.f;
        // ReachMaxRotation measures how long the steering has been held and picks the point on
        // curveRotation. At the default rate of 1.5 it reaches 1 after about 0.67 s; where the
        // curve gives 1, btn_Rotation moves at 6 per second.
        ReachMaxRotation = stepToward(ReachMaxRotation, 1, (CarRotationSpeed + offsetRotationForMobile) * dt);
        btn_Rotation = stepToward(btn_Rotation, target, 6 * curveRotation.evaluate(ReachMaxRotation) * dt);
        turnDirection = steer == Steer::Left ? -1 : 1;
        break;
    }
    case Steer::Release:
        btn_Rotation = stepToward(btn_Rotation, 0, 5 * dt);
        ReachMaxRotation = stepToward(ReachMaxRotation, 0, 5 * dt);
        turnDirection = 0;
        break;
    // Hold changes nothing: the steering, its ramp and turnDirection keep their values until
    // another case is chosen.
    case Steer::Hold:
        break;
    }
}
