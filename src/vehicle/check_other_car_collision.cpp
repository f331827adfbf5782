/*
 * Puts the aim point at a sideways offset from its parent, replacing any earlier offset instead of
 * adding to it; without a CarTarget the call does nothing.
 */
#include "vehicle/check_other_car_collision.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"

void CheckOtherCarCollision::describe(velox::Describe& d) {
    d.field("CarTarget", &CheckOtherCarCollision::CarTarget);
    d.operation("ChangeCarTargetPosition", &CheckOtherCarCollision::ChangeCarTargetPosition);
}

void CheckOtherCarCollision::ChangeCarTargetPosition(float NewPosX) {
    if (CarTarget) CarTarget->transform().setLocalPosition({NewPosX, 0.f, 0.f});
}
