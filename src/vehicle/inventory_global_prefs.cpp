/*
 * Describes the project settings list as a single data field.
 */
#include "vehicle/inventory_global_prefs.h"

#include "engine/data/describe.h"

void InventoryGlobalPrefs::describe(velox::Describe& d) {
    d.field("inventoryItem", &InventoryGlobalPrefs::inventoryItem);
}
