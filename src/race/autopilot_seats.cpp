/*
 * Finds the cars on the manager's grid that a person would drive and attaches an autopilot to
 * each. The check for an existing autopilot is what lets seatAutopilots run repeatedly without
 * adding a second one.
 */
#include "race/autopilot_seats.h"

#include "engine/core/object.h"
#include "race/game_manager.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

namespace {

// Looks at the car's direct children; a CarAI on the car object itself is what driverIsComputer
// tests.
bool hasAutopilot(const CarController& car) {
    for (const velox::Transform* child : car.transform().children())
        if (const auto* driver = child->object().getComponent<CarAI>(); driver && driver->b_Autopilot) return true;
    return false;
}

} // namespace

bool driverIsComputer(const CarController& car) {
    const auto* ai = car.object().getComponent<CarAI>();
    return ai && ai->enabled();
}

int seatAutopilots(Game_Manager& manager) {
    int seated = 0;
    for (CarController* car : manager.list_Cars) {
        if (!car || driverIsComputer(*car) || hasAutopilot(*car)) continue;
        CarAI::AttachAutopilot(*car);
        ++seated;
    }
    return seated;
}
