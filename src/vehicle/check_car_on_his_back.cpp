#include "vehicle/check_car_on_his_back.h"

#include "engine/data/describe.h"
#include "engine/physics/box_collider.h"
#include "vehicle/car_controller.h"

void CheckCarOnHisBack::describe(velox::Describe& d) {
    d.field("carController", &CheckCarOnHisBack::carController);
    d.field("b_Pause", &CheckCarOnHisBack::b_Pause);
    d.field("boxCollider", &CheckCarOnHisBack::boxCollider);
}
