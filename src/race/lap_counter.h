#pragma once

#include "common/flag.h"
#include "engine/core/behaviour.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace velox {
class Collider;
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
///
/// Every frame it copies each car's lap and distance, ranks the cars and runs the race
/// timer; when a car crosses the start line it updates that player's lap display and,
/// after the last lap, records the car's finish. The race is over for the humans when
/// player 1 finishes (one player) or when both players have finished (two players).
class LapCounter : public velox::Behaviour {
    VELOX_COMPONENT(LapCounter)
public:
    /// One entry of the ranking: a car and how far it has come, in millimetres.
    struct progressionCompare {
        CarPathFollow* car = nullptr;
        int total = 0;
        progressionCompare(CarPathFollow* car_, int total_) : car(car_), total(total_) {}
        /// 1 when `other` is nothing, otherwise this total minus the other's.
        int CompareTo(const progressionCompare* other) const { return other ? total - other->total : 1; }
    };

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
    /// Player 1's race timer display.
    velox::Text* Txt_Timer = nullptr;
    velox::Text* Txt_P1_Lap = nullptr;
    velox::Text* Txt_P2_Lap = nullptr;
    /// Player 2's race timer display on their half of a split screen.
    velox::Text* Txt_P2_Timer = nullptr;
    float RefreshPosTime_ = 0.2f;
    float RefreshPositionTimer = 0;
    bool player2IsManageByCPU = true;
    bool initDone = false;
    std::shared_ptr<const InventoryCar> inventoryItemCar;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(velox::Collider& other) override;

    /// Collects the cars: every object tagged "Car" with a CarController goes into `car`
    /// and `carController` at index playerNumber - 1.
    void InitCar();
    /// Ranks the cars, records the positions and rewrites the position displays.
    void positionOnRace();
    /// Advances the race timer by the frame time and rewrites the timer displays.
    void F_Timer();
    void Pause();
    /// Told by a car's path tracker each time its lap count rises; nothing to do here,
    /// the start line decides laps and finishes.
    void displayLap(CarPathFollow* carAddLap);

private:
    /// Slot of the car entering the start line, matched by the car itself (two slots may
    /// hold copies of the same car, with the same name); -1 for none.
    int slotOf(const CarPathFollow* follower) const;
    void writeLapDisplay(int slot, velox::Text* label);
    void recordFinish(int slot);
    /// Player `slot + 1`'s timer text: the running race time, or their own time once
    /// they have finished, so a finished player keeps seeing it.
    void writeTimerDisplay(int slot, velox::Text* label);
};
