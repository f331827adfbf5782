/*
 * Turns touches on an on-screen button into control calls on a car. onStart hooks pointer down and
 * up on the object's event trigger; each handler asks car() for the target and calls the method
 * for every flag that is set. While there is no car, a touch is dropped.
 */
#include "input/mobile_buttons.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/event_trigger.h"
#include "vehicle/car_controller.h"
#include "vehicle/init_mobile_inputs.h"

void MobileButtons::describe(velox::Describe& d) {
    d.field("grpInputs", &MobileButtons::grpInputs);
    d.field("carController", &MobileButtons::carController);
    d.field("btn_Left", &MobileButtons::btn_Left);
    d.field("btn_Right", &MobileButtons::btn_Right);
    d.field("btn_Accelerate", &MobileButtons::btn_Accelerate);
    d.field("btn_Break", &MobileButtons::btn_Break);
    d.field("btn_Respawn", &MobileButtons::btn_Respawn);
}

void MobileButtons::onStart() {
    velox::EventTrigger* trigger = object().getComponent<velox::EventTrigger>();
    if (!trigger) trigger = &object().addComponent<velox::EventTrigger>();
    // The trigger lives on this same object, so the handlers never outlive the button.
    trigger->addListener(velox::UiEvent::PointerDown, [this](const velox::PointerEvent& e) { OnPointerDownDelegate(e); });
    trigger->addListener(velox::UiEvent::PointerUp, [this](const velox::PointerEvent& e) { OnPointerUpDelegate(e); });
}

CarController* MobileButtons::car() {
    // A car set beforehand wins over the group's. Once found it is kept; until then each touch
    // asks the group again.
    if (!carController && grpInputs) carController = grpInputs->carController;
    return carController;
}

void MobileButtons::OnPointerDownDelegate(const velox::PointerEvent&) {
    CarController* c = car();
    if (!c) return; // player 1's car has not loaded its bindings yet
    // Separate tests, not a chain: a button with both btn_Left and btn_Accelerate set steers and
    // accelerates on one touch.
    if (btn_Left) c->Btn_LeftActivate();
    if (btn_Right) c->Btn_RightActivate();
    if (btn_Accelerate) c->Btn_AccelerationActivate();
    if (btn_Break) c->Btn_BreakActivate();
    if (btn_Respawn) c->Btn_Respawn();
}

void MobileButtons::OnPointerUpDelegate(const velox::PointerEvent&) {
    CarController* c = car();
    if (!c) return;
    if (btn_Left) c->Btn_LeftDeactivate();
    if (btn_Right) c->Btn_RightDeactivate();
    if (btn_Accelerate) c->Btn_AccelerationDeactivate();
    if (btn_Break) c->Btn_BreakDeactivate();
    // Respawn fires on the press alone.
}
