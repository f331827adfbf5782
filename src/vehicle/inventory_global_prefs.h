#pragma once

#include "engine/data/data_asset.h"
#include "vehicle/item_global_prefs.h"

#include <vector>

/// Project-wide settings. Only entry 0 is read; a race scene needs at least one entry.
class InventoryGlobalPrefs : public velox::DataAsset {
    VELOX_ASSET(InventoryGlobalPrefs)
public:
    std::vector<ItemGlobalPrefs> inventoryItem;
};
