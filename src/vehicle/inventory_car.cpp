/*
 * Ties each inventory member to its name in the described data; renaming a member in C++ leaves
 * that name unchanged as long as the string stays.
 */
#include "vehicle/inventory_car.h"

#include "engine/data/describe.h"

void InventoryCar::describe(velox::Describe& d) {
    d.field("inventoryItem", &InventoryCar::inventoryItem);
    d.field("b_mobile", &InventoryCar::b_mobile);
    d.field("mobileMaxSpeedOffset", &InventoryCar::mobileMaxSpeedOffset);
    d.field("mobileWheelStearingOffsetReactivity", &InventoryCar::mobileWheelStearingOffsetReactivity);
    d.field("b_Countdown", &InventoryCar::b_Countdown);
    d.field("b_LapCounter", &InventoryCar::b_LapCounter);
}
