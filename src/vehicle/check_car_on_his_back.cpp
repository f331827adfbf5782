/*
 * Counts time from the moment something enters the roof trigger and respawns the car when the
 * count reaches kOnBackDelay. onTriggerEnter and onTriggerExit start and stop one named routine,
 * and b_Pause freezes its count. onStart has to find the box first, because entries are ignored
 * without it.
 */
#include "vehicle/check_car_on_his_back.h"

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/physics/box_collider.h"
#include "common/smoothing.h"
#include "vehicle/car_controller.h"

namespace {

/// Seconds on the roof before the car is put back.
constexpr float kOnBackDelay = 2;

} // namespace

void CheckCarOnHisBack::describe(velox::Describe& d) {
    d.field("carController", &CheckCarOnHisBack::carController);
    d.field("b_Pause", &CheckCarOnHisBack::b_Pause);
    d.field("boxCollider", &CheckCarOnHisBack::boxCollider);
    d.operation("Pause", &CheckCarOnHisBack::Pause);
}

void CheckCarOnHisBack::onStart() { boxCollider = object().getComponent<velox::BoxCollider>(); }

void CheckCarOnHisBack::onTriggerEnter(velox::Collider& other) {
    if (!object().activeInHierarchy() || !boxCollider || !boxCollider->enabled()) return;
    // The track's own trigger volumes pass through the roof box without meaning a roll.
    const std::string& tag = other.object().tag();
    if (tag == "TriggerStart" || tag == "TriggerAI") return;
    // Stopping first makes a new contact begin again from zero instead of running a second timer
    // beside the first.
    stopRoutine("CarOnBackTimer");
    startRoutine("CarOnBackTimer", CarOnBackTimer());
}

void CheckCarOnHisBack::onTriggerExit(velox::Collider&) { stopRoutine("CarOnBackTimer"); }

void CheckCarOnHisBack::Pause() { b_Pause = true; }

velox::Routine CheckCarOnHisBack::CarOnBackTimer() {
    float timer = 0;
    while (true) {
        // stepToward ends exactly on kOnBackDelay, so this test is met on the frame after the
        // count fills up.
        if (timer >= kOnBackDelay) {
            if (carController) carController->RespawnTheCar();
            co_return;
        }
        // While paused the routine still wakes each frame but keeps the time counted so far.
        if (!b_Pause) timer = Smoothing::stepToward(timer, kOnBackDelay, clock().deltaTime());
        co_await velox::nextFrame();
    }
}
