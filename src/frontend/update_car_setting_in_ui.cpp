/*
 * Searches the scene for the "Car" objects on each call, so cars added since the last one are
 * included, and skips those that have no car controller.
 */
#include "frontend/update_car_setting_in_ui.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "vehicle/car_controller.h"

void UpdateCarSettingInUI::describe(velox::Describe& d) {
    d.operation("updateAllCarInputsWhenExitInputMenu", &UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu);
}

void UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu() {
    for (velox::Object* car : engine()->findAll("Car"))
        if (auto* controller = car->getComponent<CarController>()) controller->UpdateCarInputs();
}
