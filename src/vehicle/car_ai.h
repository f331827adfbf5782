#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/curve.h"

#include <string>

namespace velox {
class Object;
}

class CarController;
class DifficultyManager;

/// The computer driver of a car: looks ahead along its aim point and sets the car's
/// control flags. Enabled on computer cars, disabled on the players' cars (the race
/// manager decides which when it spawns the grid).
class CarAI : public velox::Behaviour {
    VELOX_COMPONENT(CarAI)
public:
    int myLayerMask = 0;
    bool b_Pause = false;
    /// Aim point: the object "P" + playerNumber + "_Target_Part2".
    velox::Object* Target = nullptr;
    CarController* carController = nullptr;
    /// Base steering rate, degrees per second.
    int CarAIEulerRotation = 70;
    /// "Null", "Left" or "Right".
    std::string Obstacles = "Null";
    float smoothAvoid = 0;
    bool b_DisableRotation = false;
    bool CheckCarVelocity = false;
    bool CarMoveForward = true;
    bool b_endBackward = false;
    float carWaitBeforeBackwardDuration = 2;
    float carBackwardDuration = 1;
    int HowManyTimeCarCantMove = 0;
    velox::Object* obj_pivotCheckCarCollisionRearRight = nullptr;
    velox::Object* obj_pivotCheckCarCollisionFrontRight = nullptr;
    float WaitBeforeTakingDecision = 0;
    velox::Object* SecondCarOnRight = nullptr;
    bool allowRandomValues = true;
    int successRate_BestTargetPos = 100;
    float TargetPosMin = -0.15f;
    float TargetPosMax = 0.15f;
    int successRate_BestOffsetSpeed = 100;
    float offsetSpeedMin = -0.15f;
    float offsetSpeedMax = 0;
    int successRate_BestOffsetRandomEulerAngle = 100;
    float offsetRandomEulerAngleMin = -10;
    float offsetRandomEulerAngleMax = 0;
    float offsetRandomEulerAngle = 0;
    /// Unsigned angle, degrees, between the car's forward axis and the aim point.
    float angle = 0;
    bool b_contactWithOtherCar = false;
    float impact = 0;
    /// Difficulty tables on the race manager's object (found on the first frame).
    DifficultyManager* difficultyManager = nullptr;
    float ObstacleDistance = 0;
    /// Look-ahead length, metres.
    float raycastLength = 6;
    velox::Curve curveOvaidObstacle;

    /// Toggles b_Pause (the pause screen).
    void Pause();
};
