#include "race/lap_counter.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/path/track_path.h"
#include "engine/ui/text.h"
#include "race/game_manager.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/inventory_car.h"

void LapCounter::describe(velox::Describe& d) {
    d.field("gameManager", &LapCounter::gameManager);
    d.field("b_Pause", &LapCounter::b_Pause);
    d.field("GizmoColor", &LapCounter::GizmoColor);
    d.field("b_ActivateLapCounter", &LapCounter::b_ActivateLapCounter);
    d.field("lapNumber", &LapCounter::lapNumber);
    d.field("car", &LapCounter::car);
    d.field("carController", &LapCounter::carController);
    d.field("carProgressDistance", &LapCounter::carProgressDistance);
    d.field("carLap", &LapCounter::carLap);
    d.field("carTime", &LapCounter::carTime);
    d.field("raceFinished", &LapCounter::raceFinished);
    d.field("carPosition", &LapCounter::carPosition);
    d.field("Timer", &LapCounter::Timer);
    d.field("startTimer", &LapCounter::startTimer);
    d.field("Track", &LapCounter::Track);
    d.field("trackLengthReference", &LapCounter::trackLengthReference);
    d.field("Txt_P1", &LapCounter::Txt_P1);
    d.field("Txt_P2", &LapCounter::Txt_P2);
    d.field("Txt_Timer", &LapCounter::Txt_Timer);
    d.field("Txt_P1_Lap", &LapCounter::Txt_P1_Lap);
    d.field("Txt_P2_Lap", &LapCounter::Txt_P2_Lap);
    d.field("RefreshPosTime_", &LapCounter::RefreshPosTime_);
    d.field("RefreshPositionTimer", &LapCounter::RefreshPositionTimer);
    d.field("player2IsManageByCPU", &LapCounter::player2IsManageByCPU);
    d.field("initDone", &LapCounter::initDone);
    d.field("inventoryItemCar", &LapCounter::inventoryItemCar);
    d.operation("InitCar", &LapCounter::InitCar);
}

void LapCounter::InitCar() {
    for (velox::Object* o : scene()->findAll("Car")) {
        auto* controller = o->getComponent<CarController>();
        if (!controller) continue;
        const int index = controller->playerNumber - 1;
        // The lists are sized by the scene and never grown: a car whose number has no
        // entry is left out rather than written past the end.
        if (index < 0 || index >= static_cast<int>(car.size()) || index >= static_cast<int>(carController.size())) {
            engine()->log().warning("LapCounter : no entry for the car {} (playerNumber {})", o->name(),
                                    controller->playerNumber);
            continue;
        }
        car[index] = o->getComponent<CarPathFollow>();
        carController[index] = controller;
        auto* ai = o->getComponent<CarAI>();
        if (controller->playerNumber == 2 && ai && !ai->enabled()) player2IsManageByCPU = false;
    }
    initDone = true;
}
