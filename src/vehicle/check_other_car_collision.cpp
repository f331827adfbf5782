#include "vehicle/check_other_car_collision.h"

#include "engine/data/describe.h"

void CheckOtherCarCollision::describe(velox::Describe& d) {
    d.field("CarTarget", &CheckOtherCarCollision::CarTarget);
}
