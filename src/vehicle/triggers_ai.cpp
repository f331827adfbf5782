#include "vehicle/triggers_ai.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

void TriggersAI::describe(velox::Describe& d) {
    d.field("l_Cars", &TriggersAI::l_Cars);
    d.field("l_allowRandomValue", &TriggersAI::l_allowRandomValue);
    d.field("l_targetsValues", &TriggersAI::l_targetsValues);
    d.field("successRate_BestTargetPos", &TriggersAI::successRate_BestTargetPos);
}

void TriggersAI::InitTriggersAI(const std::vector<CarController*>& cars) {
    for (CarController* car : cars) {
        if (!car) continue;
        // A car built without an AI driver keeps its place in the list, so the designer
        // lists stay aligned with the grid.
        l_Cars.push_back(car->carAI ? car->carAI : car->object().getComponent<CarAI>());
    }
}
