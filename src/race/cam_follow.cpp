/*
 * Moves a camera towards a place behind and above its target on each physics step. The target
 * comes from InitCamera or, when asked for, from the search in onStart. The smoothed heading and
 * height have no field of their own: each step reads them back from the camera's transform, so
 * anything else that moves the camera changes where the next step begins.
 */
#include "race/cam_follow.h"

#include "common/smoothing.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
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
    d.operation("Pause", &Cam_Follow::Pause);
}

void Cam_Follow::InitCamera(CarController* car, bool b_Splitscreen) {
    if (!car) return;
    target = car->camTarget;
    if (b_Splitscreen)
        if (auto* camera = object().getComponent<velox::Camera>()) camera->setRect({0.f, 0.f, 0.5f, 1.f});
}

void Cam_Follow::Pause() { b_Pause = !b_Pause; }

void Cam_Follow::onStart() {
    if (!b_Find_Target_Automatically) return;
    // The camera ends up on the last car found.
    for (velox::Object* o : engine()->findAll("Car"))
        if (auto* car = o->getComponent<CarController>()) target = car->camTarget;
}

void Cam_Follow::onPhysicsStep() {
    if (b_Pause || !target) return;
    const float dt = clock().fixedDeltaTime();
    velox::Transform& cam = transform();
    const velox::Transform& t = target->transform();
    const glm::vec3 targetPosition = t.position();
    // Only the car's heading and height matter; its pitch and roll never reach the camera.
    const float wantedHeading = t.eulerAngles().y;
    const float wantedHeight = targetPosition.y + height;
    float heading = cam.eulerAngles().y;
    float currentHeight = cam.position().y;
    // The last argument is the share of the gap closed in this step: damping 3 with a step of 0.02
    // s closes 6 percent, damping 0 closes none.
    heading = Smoothing::lerpAngle(heading, wantedHeading, rotationDamping * dt);
    currentHeight = Smoothing::lerp(currentHeight, wantedHeight, heightDamping * dt);
    const glm::vec3 back = velox::Transform::quatFromEuler({0.f, heading, 0.f}) * glm::vec3(0, 0, 1) * distance;
    // At heading 0 and distance 10, back is (0, 0, 10), so the camera stands 10 m behind the
    // target on z.
    glm::vec3 position = targetPosition - back;
    // Replacing only y keeps the horizontal distance exact while the height is still catching up.
    position.y = currentHeight;
    cam.setPosition(position);
    cam.lookAt(targetPosition);
}
