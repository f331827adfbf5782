#include "vehicle/car_controller.h"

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
    if (!raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning) b_RespawnMobile = true;
}
