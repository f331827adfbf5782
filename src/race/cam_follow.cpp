#include "race/cam_follow.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/render/camera.h"
#include "vehicle/car_controller.h"

void Cam_Follow::describe(velox::Describe& d) {
    d.field("target", &Cam_Follow::target);
    d.field("distance", &Cam_Follow::distance);
    d.field("height", &Cam_Follow::height);
    d.field("rotationDamping", &Cam_Follow::rotationDamping);
    d.field("heightDamping", &Cam_Follow::heightDamping);
    d.field("b_Pause", &Cam_Follow::b_Pause);
    d.field("b_Find_Target_Automatically", &Cam_Follow::b_Find_Target_Automatically);
}

void Cam_Follow::InitCamera(CarController* car, bool b_Splitscreen) {
    if (!car) return;
    target = car->camTarget;
    if (b_Splitscreen)
        if (auto* camera = object().getComponent<velox::Camera>()) camera->setRect({0.f, 0.f, 0.5f, 1.f});
}
