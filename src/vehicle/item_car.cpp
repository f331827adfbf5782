/*
 * Describes one grid slot's car templates as a data field.
 */
#include "vehicle/item_car.h"

#include "engine/data/describe.h"

void ItemCar::describe(velox::Describe& d) {
    d.field("Cars", &ItemCar::Cars);
}
