#pragma once

#include "engine/data/data_asset.h"
#include "vehicle/item_car.h"

#include <vector>

/// The car inventory: for each of the four grid slots the car templates that may be
/// chosen for it, and three race-wide switches. Shared and read-only at run time.
class InventoryCar : public velox::DataAsset {
    VELOX_ASSET(InventoryCar)
public:
    /// One entry per grid slot, in slot order (0 player 1, 1 player 2, 2 and 3 computer cars).
    std::vector<ItemCar> inventoryItem;
    /// Phone build: the two offsets below go into every car of the race.
    bool b_mobile = false;
    /// Added to each car's top speed on phones (its offsetSpeedForMobile).
    float mobileMaxSpeedOffset = 0;
    /// Added to each car's steering rate on phones (its offsetRotationForMobile).
    float mobileWheelStearingOffsetReactivity = 0;
    /// Cars wait for the start countdown.
    bool b_Countdown = true;
    /// The lap counter counts laps and finishes.
    bool b_LapCounter = true;
};
