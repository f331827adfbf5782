/*
 * Gives a car a second CarAI, copied field by field from its own and then enabled, and on each
 * physics step passes on the pause and random-value switches from the original to the copy.
 */
#include "vehicle/car_autopilot.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/data/type_registry.h"
#include "vehicle/car_ai.h"

void CarAutopilot::describe(velox::Describe&) {}

CarAI* CarAutopilot::ownDriver() const {
    // The car's own CarAI is the first one: every other part of the game looks it up.
    return object().getComponent<CarAI>();
}

void CarAutopilot::onCreate() {
    CarAI* own = ownDriver();
    if (!own) {
        engine()->log().error("CarAutopilot : the car {} has no CarAI to drive it", object().name());
        return;
    }
    std::unique_ptr<velox::Component> copy = engine()->types().create(CarAI::kTypeName);
    engine()->types().copyFields(*own, *copy, {});
    // The car owns the copy after the move; driver only points to it.
    driver = static_cast<CarAI*>(&object().addComponent(std::move(copy)));
    driver->setEnabled(true);
}

void CarAutopilot::onPhysicsStep() {
    const CarAI* own = ownDriver();
    if (!driver || !own) return;
    driver->b_Pause = own->b_Pause;
    driver->allowRandomValues = own->allowRandomValues;
}
