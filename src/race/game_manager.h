#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

#include <memory>
#include <vector>

namespace velox {
class Object;
class EventSystem;
class InputModule;
} // namespace velox

class Cam_Follow;
class CarController;
class Countdown;
class DefaultInputsValues;
class InventoryCar;
class InventoryGlobalPrefs;
class LapCounter;
class LeaderboardSystem;
class Menu_Manager;

/// The race manager of a track scene, on the object "Game_Manager". It turns the
/// choices the menus left in the preference store into a race: one car per grid slot at
/// the start positions, the slot-indexed car list, the chase cameras and the countdown;
/// it releases the cars when the countdown ends and runs the win processing when the
/// lap counter says the race is over.
class Game_Manager : public velox::Behaviour {
    VELOX_COMPONENT(Game_Manager)
public:
    /// The single live race manager (nullptr when none).
    static Game_Manager* instance;

    bool b_UseCountdown = true;
    Countdown* countdown = nullptr;
    LapCounter* lapcounter = nullptr;
    /// The cars by grid slot: entry i holds the car whose playerNumber is i + 1.
    std::vector<CarController*> list_Cars;
    /// The live race's car on grid slot `slot` (0 for player 1), or nullptr when there is no
    /// race or no car there.
    static CarController* carInSlot(std::size_t slot);
    Cam_Follow* cam_P1 = nullptr;
    Cam_Follow* cam_P2 = nullptr;
    velox::Object* obj_LineSplitScreen_Part_01 = nullptr;
    velox::Object* obj_LineSplitScreen_Part_02 = nullptr;
    std::shared_ptr<const InventoryGlobalPrefs> inventoryItemList;
    std::shared_ptr<const InventoryCar> inventoryItemCar;
    Menu_Manager* canvas_MainMenu = nullptr;
    velox::EventSystem* eventSystem = nullptr;
    velox::InputModule* inputModule = nullptr;
    velox::Object* buttonRestartGame_FirstSelectedGameObject = nullptr;
    velox::Object* buttonValidateLetter_FirstSelectedGameObject = nullptr;
    velox::Object* Player1Position = nullptr;
    velox::Object* Player1PositionPart2 = nullptr;
    velox::Object* Player2Position = nullptr;
    velox::Object* Player2PositionPart2 = nullptr;
    velox::Object* Player1LapCounter = nullptr;
    velox::Object* Player2LapCounter = nullptr;
    /// Seconds between the congratulations page and the results page.
    float TimeBetweenCongratulationAndResultBoard = 2;
    LeaderboardSystem* leaderboard = nullptr;
    velox::Object* canvasMobileInputs = nullptr;
    std::shared_ptr<const DefaultInputsValues> defaultInputsValues;
    /// A tuning-zone scene: no race set-up, no page changes, the slot-0 car starts free.
    bool b_TuningZone = false;

    void onCreate() override;
    void onStart() override;

    /// Releases every car of the list and starts the race timer (countdown's last step).
    void RaceStart();
    /// Ends the race for the human players: win processing of the current mode.
    void RaceIsFinished();
    /// The race is over for the human players (RaceIsFinished was called).
    bool raceEnded() const { return m_raceEnded; }
    /// Builds the slot-indexed car list and hands it to the AI triggers.
    void CreateCarList();
    /// Runs the race set-up.
    void InitGame();
    velox::Routine I_InitGame();
    velox::Routine WinProcessARcade();
    velox::Routine WinProcessTimeTrial();
    /// Writes the default bindings, from the designer's asset when set.
    void DefaultInputsParameters();
    void InputsData();
    void InputsNoData();

protected:
    void onDestroying() override;

private:
    /// Test mode of the project settings; false (with a logged line) when the settings
    /// asset or its entry 0 is missing.
    bool testMode() const;
    /// Copies the car template of `slot` chosen by the stored selection into the scene
    /// and strips the clone suffix; nullptr when the slot offers no car.
    CarController* spawnCar(int slot);
    void placeOnStartPosition(CarController& car, const velox::Object& startPosition) const;
    void setUpCameras();
    void showPage(int page);
    void giveFocus(velox::Object* control);
    void showAdvertIfReady();

    mutable bool m_settingsMissingLogged = false;
    bool m_raceEnded = false;
};
