#pragma once

#include "common/flag.h"
#include "engine/core/behaviour.h"
#include "engine/input/key_codes.h"
#include "frontend/_list_of_cars.h"

#include <memory>
#include <string>
#include <vector>

namespace velox {
class EventSystem;
class Object;
} // namespace velox
class InventoryCar;

/// The car selection screen: each human player steps through the cars offered for their
/// grid slot (on-screen arrows, their bound keys, pad buttons or stick), the computer
/// slots get random cars, and every car shown stands frozen on its slot's display stand
/// and is recorded in the store for the race.
class CarSelection : public velox::Behaviour {
    VELOX_COMPONENT(CarSelection)
public:
    bool SeeInspector = false;
    /// One entry per grid slot, in slot order.
    std::vector<_ListOfCars> ListOfCars;
    velox::EventSystem* eventSystem = nullptr;
    /// One "name : index" per connected pad (diagnostic).
    std::vector<std::string> l_gamepadNames;
    /// Per pad: a stick push has stepped the selection and the stick has not come back yet.
    std::vector<Flag> l_gamepadActivateJoystick;
    /// The car selection page; browsing by keys and pads works only while it is shown.
    velox::Object* parentMenu = nullptr;
    std::shared_ptr<const InventoryCar> inventoryItemCar;

    void onStart() override;
    void onFrame() override;

    /// Opens the screen for 1 (solo) or 2 players: restores the players' cars and picks
    /// the computer cars.
    void initCarSelection(int NumberOfPlayer);
    /// Back from the track page: every empty stand shows its slot's stored car.
    void initCarSelectionFromTrackSelection();
    void lastCar(int playerNumber);
    void NextCar(int playerNumber);
    /// Shows the slot's current car on its stand and records it.
    void LoadNewCar(int playerNumber);
    /// The key pressed this frame that decides the key handling ("None" when it is no
    /// browsing key).
    velox::KeyCode FindTheKeyCodeUpdate() const;
    /// One cleared held flag per connected pad.
    void updateInputs();

    /// Number of cars offered for a slot (0 for a slot the inventory does not have).
    int carCount(int slot) const;

private:
    void sticks();
    void keys();
    /// Slot `slot` takes its stored selection; out of range reads as 0 and is written back.
    void restoreStored(int slot);
    void stepPrevious(int slot);
    void stepNext(int slot);
    std::vector<int> computerOrder(int NumberOfPlayer);
    bool hasSlot(int slot) const { return slot >= 0 && slot < static_cast<int>(ListOfCars.size()); }
};
