/*
 * Looks up the CarController on the car object it is handed; a null car clears the stored pointer,
 * so the previous car is let go.
 */
#include "vehicle/init_mobile_inputs.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "vehicle/car_controller.h"

void InitMobileInputs::describe(velox::Describe& d) {
    d.field("carController", &InitMobileInputs::carController);
    d.operation("F_InitMobileButtons", &InitMobileInputs::F_InitMobileButtons);
}

void InitMobileInputs::F_InitMobileButtons(velox::Object* car) {
    carController = car ? car->getComponent<CarController>() : nullptr;
}
