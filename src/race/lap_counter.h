#pragma once

#include "common/flag.h"
#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace velox {
class Text;
class TrackPath;
} // namespace velox

class CarController;
class CarPathFollow;
class Game_Manager;
class InventoryCar;

/// Ranks and times the cars of a race. It lives on the start-line trigger
/// ("StartLine_lapCounter"); its per-car lists are indexed by grid slot and hold exactly
/// the entries the scene gives them (four).
class LapCounter : public velox::Behaviour {
    VELOX_COMPONENT(LapCounter)
public:
    Game_Manager* gameManager = nullptr;
    bool b_Pause = false;
    glm::vec4 GizmoColor{1.f, 0.92f, 0.016f, 0.5f};
    bool b_ActivateLapCounter = true;
    /// Laps of a race.
    int lapNumber = 3;
    std::vector<CarPathFollow*> car;
    std::vector<CarController*> carController;
    std::vector<float> carProgressDistance;
    std::vector<int> carLap;
    std::vector<float> carTime;
    std::vector<Flag> raceFinished;
    std::vector<int> carPosition;
    /// The race timer, seconds.
    float Timer = 0;
    bool startTimer = false;
    /// The track path of "Track_Path".
    velox::TrackPath* Track = nullptr;
    float trackLengthReference = 0;
    velox::Text* Txt_P1 = nullptr;
    velox::Text* Txt_P2 = nullptr;
    velox::Text* Txt_Timer = nullptr;
    velox::Text* Txt_P1_Lap = nullptr;
    velox::Text* Txt_P2_Lap = nullptr;
    float RefreshPosTime_ = 0.2f;
    float RefreshPositionTimer = 0;
    bool player2IsManageByCPU = true;
    bool initDone = false;
    std::shared_ptr<const InventoryCar> inventoryItemCar;

    /// Collects the cars: every object tagged "Car" with a CarController goes into `car`
    /// and `carController` at index playerNumber - 1.
    void InitCar();
};
