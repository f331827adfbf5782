#include "vehicle/triggers_ai.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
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

void TriggersAI::onTriggerEnter(velox::Collider& other) {
    if (other.object().tag() != "Car") return;
    // One draw for the whole pass: each car's rate decides whether it takes the new line.
    const int a = engine()->random().range(0, 101);
    for (std::size_t i = 0; i < l_Cars.size(); ++i) {
        CarAI* ai = l_Cars[i];
        if (!ai || &ai->object() != &other.object() || !ai->enabled()) continue;
        if (i >= successRate_BestTargetPos.size() || a > successRate_BestTargetPos[i]) continue;
        if (i < l_allowRandomValue.size()) ai->allowRandomValues = l_allowRandomValue[i];
        if (ai->Target && i < l_targetsValues.size()) ai->Target->transform().setLocalPosition({l_targetsValues[i], 0, 0});
    }
}
