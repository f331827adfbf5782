#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/curve.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace velox {
class Object;
struct Collision;
struct Ray;
class RayRegion;
struct RaycastHit;
} // namespace velox

class CarController;
class DifficultyManager;

/// The computer driver of a car: every physics step it looks ahead for obstacles, steers
/// toward its aim point (or away from the obstacle), holds the throttle and watches for
/// being stuck, backing up and at last asking for a respawn. It drives only through the
/// controller's four control flags and its steering rate. Enabled on computer cars,
/// disabled on the players' cars (the race manager decides which when it spawns the grid).
///
/// To let the computer drive a player's car (demos, tests, benchmarks), give the car a
/// second driver with `AttachAutopilot`: the car's own CarAI stays disabled, so every
/// rule of the race still sees a player's car.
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
    /// Metres the aim is carried up the track path beyond the car's progress, keeping the
    /// aim point's sideways offset. The path marker runs only a car's length ahead of the
    /// car; at racing speed the driver must look further up the road than that. 0 aims at
    /// the aim point itself.
    float aimAhead = 0;
    /// This driver drives a player's car (see AttachAutopilot): it loads no difficulty
    /// values and draws no random ones.
    bool b_Autopilot = false;

    /// Finds the controller and the aim point, then loads the difficulty values.
    void onStart() override;
    /// Obstacle detection, steering, throttle and the stuck check.
    void onPhysicsStep() override;
    /// Contact pause after a knock from a player's car.
    void onCollision(const velox::Collision& collision) override;

    /// Loads the chosen difficulty's row for this car's grid slot, then draws random values.
    void initRandomValue();
    /// Draws the random line, top-speed and steering-rate offsets (each keeps its best
    /// value with the chance of its success rate).
    void F_RandomCarValues();
    /// Same rule as the controller's: 1 right, -1 left, 0 straight.
    static float AngleDir(const glm::vec3& forward, const glm::vec3& targetDir, const glm::vec3& up);
    /// Pause screen: toggles b_Pause (routines hold their timers while it is set).
    void Pause();
    /// Stops every running routine of this driver, undoing what a routine cut short
    /// would leave behind (a lowered drive force, a held contact pause).
    void StopCo();

    /// Adds to `car` an enabled driver of its own, on a child object named "Autopilot",
    /// set up like the car's CarAI (rays, pivots, curve) and marked b_Autopilot. The car
    /// must be in a running scene; its first frame comes on the next frame.
    static CarAI& AttachAutopilot(CarController& car);

private:
    /// Forward speed, m/s, under which the car counts as not moving (the stuck check).
    static constexpr float kSlow = 0.2f;

    void obstacleDetection();
    void rightSideContact();
    void steering();
    /// Where the driver steers to: the aim point, or further up the path (aimAhead).
    glm::vec3 aimPosition() const;
    void throttle();
    void stuckCheck();
    /// A ray that passes through this car's own colliders.
    std::optional<velox::RaycastHit> castPastSelf(const velox::Ray& ray, int mask, const velox::RayRegion* region = nullptr) const;

    velox::Routine Take_Decision_Because_Car_Touch_Other_Car_On_His_Right();
    velox::Routine WaitBeforeGoBackward();
    velox::Routine WaitAfterContact();
    bool m_warnedNoTarget = false;
    /// The drive force while the side-by-side routine has it lowered.
    std::optional<float> m_forceBeforeSideBySide;
};
