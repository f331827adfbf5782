#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/curve.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velox {
class Object;
class Rigidbody;
class AudioSource;
class BoxCollider;
class Collider;
class Input;
struct Collision;
struct RaycastHit;
} // namespace velox

class CarAI;
class CarPathFollow;
class Game_Manager;

/// The arcade driving model of one car: ray-cast suspension, friction, drive, steering
/// and the speed cap, with the control flags that the player's input, the touch buttons
/// and the AI driver set. It sits on the car's root object, tagged "Car".
class CarController : public velox::Behaviour {
    VELOX_COMPONENT(CarController)
public:
    int myLayerMask = 0;
    bool b_Pause = false;
    velox::Curve curveRotation;
    velox::Curve curveAcceleration;
    /// Grid slot plus one (1 to 4); set by the race manager when it spawns the car.
    int playerNumber = 0;

    std::string Input_Left = "Left";
    std::string Input_Right = "Right";
    std::string Input_Accelerator = "Vertical";
    std::string Input_Break;
    std::string Respawn;
    int key_Left = 276;
    int key_Right = 275;
    int key_Up = 273;
    int key_Down = 274;
    int key_Respawn = 104;

    /// Top speed = MaxSpeed + the three offsets below + randomSpeedOffset.
    float MaxSpeed = 3;
    float offsetSpeedDifficultyManager = 0;
    float offsetSpeedForMobile = 0;
    float CarRotationSpeed = 1.5f;
    float offsetRotationForMobile = 0;
    /// The car's rigid body (found on the first frame).
    velox::Rigidbody* rb = nullptr;
    float springConstant = 0;
    float damperConstant = 0;
    float restLength = 0;
    /// Length of each wheel ray, metres.
    float dis = 0.2f;
    /// Steering rotation rate, degrees per second per unit of steering.
    glm::vec3 eulerAngleVelocity{0.f};
    float Force = 120;
    float BrakeForce = 35;
    /// Point at which the drive force is applied.
    velox::Object* t_ApplyForce = nullptr;
    float Coeff = 0.15f;
    float refCoeffZ_Min = 0.5f;
    float refCoeffZ_Max = 1.5f;
    float CoeffZWhenCarIsSlow = 10;
    float CoeffZ = 1.5f;
    /// Centre of mass in body coordinates.
    glm::vec3 com{0.f};
    float DirBackward_ = 1;
    int NumberOfWheelThatTouchGround = 0;
    /// The four wheel ray origins: 0 front right, 1 front left, 2 and 3 rear.
    std::vector<velox::Object*> RayCastWheels;
    std::vector<float> springforce2 = std::vector<float>(4, 0.f);
    std::vector<float> damperForce2 = std::vector<float>(4, 0.f);
    std::vector<float> previous_Length2 = std::vector<float>(4, 0.f);
    std::vector<float> current_Length2 = std::vector<float>(4, 0.f);
    std::vector<float> springVelocity2 = std::vector<float>(4, 0.f);
    velox::Object* frontCapsuleCollider = nullptr;
    std::vector<float> tmpAngle = std::vector<float>(4, 0.f);
    velox::AudioSource* audio_ = nullptr;
    velox::AudioSource* objSkid_Sound = nullptr;
    velox::AudioSource* obj_CarImpact_Sound = nullptr;
    float tmpmulti = 0;
    float tmprotate = 0;
    float Input_Acceleration = 0;
    bool b_btn_Acce = false;
    bool b_btn_Break = false;
    float btn_Rotation = 0;
    bool b_btn_Left = false;
    bool b_btn_Right = false;
    bool b_RespawnMobile = false;
    CarPathFollow* carPathFollow = nullptr;
    float timerBeforeRespawn = 0;
    /// Effect template shown during a respawn.
    velox::Object* RespawnCloud = nullptr;
    bool b_CarIsRespawning = false;
    velox::Object* Capsule_Rear = nullptr;
    velox::Object* Capsule_Front = nullptr;
    velox::Object* BodyCollider = nullptr;
    /// Trigger box of the upside-down detector.
    velox::BoxCollider* ColliderCarOnBack = nullptr;
    velox::Object* Grp_BodyPlusBlobShadow = nullptr;
    /// Mount point used by the car selection screen.
    velox::Object* pivotCarSelection = nullptr;
    bool b_AutoAcceleration = false;
    bool b_allowRandomCarValue = true;
    CarAI* carAI = nullptr;
    float randomSpeedOffset = 0;
    bool b_CarAccelerate = false;
    bool StopAcceleration = false;
    float Slide_01 = 1;
    float Slide_02 = 0;
    float Slide_03 = 0;
    velox::Curve curve_01;
    float ReachMaxRotation = 0;
    float ReachMaxRotationAcc = 0;
    int turnDirection = 0;
    float t = 0;
    /// Set by the lap counter when this car finishes.
    bool raceIsFinished = false;
    Game_Manager* gameManager = nullptr;
    /// The start countdown still holds the car; cleared by Game_Manager::RaceStart.
    bool b_CountdownActivate = false;
    bool b_MaxAccelerationAfterCountdown = true;
    glm::vec3 tmpVelocity{0.f};
    /// Object that the chase camera follows.
    velox::Object* camTarget = nullptr;
    /// Load the player bindings on the first frame.
    bool b_InitInputWhenGameStart = true;
    /// Respawn sequences started in this race (for the results and the race figures).
    int respawnCount = 0;

    // ---- presentation: wheels, body roll and sounds --------------------------------
    /// Heights added to the displayed wheel positions (the wheel radius, metres).
    float offsetWheelFront = 1;
    float offsetWheelRear = 1;
    /// The visible wheels' pivots, one per wheel ray and in the same order.
    std::vector<velox::Object*> Wheel_X_Rotate;
    /// Rest local height of each pivot, recorded when the car is created.
    std::vector<float> Wheel_X_RefLocalPosition;
    /// The visible wheels, spun about their own x axis.
    std::vector<velox::Object*> Wheel_Z_Rotate;
    /// Engine pitch added to 0.5 at top speed.
    float MaxAudioPitch = 0.9f;
    float impactVolumeMax = 0.3f;
    /// The skid sound is currently unmuted.
    bool Once = false;
    /// Current body roll, degrees.
    float tmpFakeBodyRotation = 0;
    /// Body roll in turns, degrees.
    float BodyRotationValue = 5;

    /// Finds the race manager and takes its countdown switch: a car created while the
    /// race uses a countdown waits for it.
    void onCreate() override;
    /// A car template must carry every part the driving model reads.
    std::string validateLoaded() const override;
    /// Loads the bindings, finds the body, the sounds and the AI driver.
    void onStart() override;
    /// The driving model, one fixed step.
    void onPhysicsStep() override;
    /// Impact sound.
    void onCollision(const velox::Collision& collision) override;
    /// A car that enters a "RespawnZone" is lost and put back on the track.
    void onTriggerEnter(velox::Collider& other) override;

    /// Freezes or unfreezes the car (pause screen): velocity saved and restored, sounds
    /// paused and resumed.
    void Pause();
    /// 1 when `targetDir` lies to the right of `forward` about `up`, -1 to the left, 0
    /// straight ahead or behind.
    static float AngleDir(const glm::vec3& forward, const glm::vec3& targetDir, const glm::vec3& up);
    /// Forward speed in the car's own axes, m/s.
    float _localVelovity() const;
    /// Starts the respawn sequence unless one runs.
    void RespawnTheCar();
    /// Freezes and hides the car: kinematic body, wheel origins, body colliders, roof
    /// box and visible body all off.
    void DeactivateCar();
    /// Shows the car and turns it solid again once no other car occupies its place.
    void ActivateCar();
    /// The checkpoint nearest to the car's path marker (the first found on a tie), or
    /// none when the scene has no checkpoint.
    velox::Object* FindClosestCheckpoint() const;

    /// Loads player `playerNumber`'s stored bindings into the key and pad fields.
    void UpdateCarInputs();
    /// The key code of a stored key name; 0 (never held) when nothing matches.
    int FindTheKeyCodeUpdate(const std::string& playerLoad) const;
    /// Engine sound unmuted in a race scene; spatial blends for player or computer car.
    void InitCarAudioSource();

    /// False when the template lacks a part the car cannot drive without; such a car is
    /// left inert (reported once when it is created).
    bool isDrivable() const { return m_drivable; }

    // Touch-button and AI control flags. The buttons call these on press and release.
    void Btn_AccelerationActivate();
    void Btn_AccelerationDeactivate();
    void Btn_BreakActivate();
    void Btn_BreakDeactivate();
    void Btn_LeftActivate();
    void Btn_LeftDeactivate();
    void Btn_RightActivate();
    void Btn_RightDeactivate();
    /// Queues a respawn for the next physics step, unless the race is over, the countdown
    /// holds the car or a respawn already runs.
    void Btn_Respawn();

private:
    // Steps of the physics step, in order.
    void inputStage(float dt);
    void inputThrottle(const velox::Input* in, float dt);
    void inputSteering(const velox::Input* in, float dt);
    void bodyRoll(float dt);
    void wheelInTheAir(int i, float dt);
    void wheelOnTheGround(int i, const velox::RaycastHit& hit, float dt);
    float slopeUnderBody();
    void directionBlend(float slope, float dt);
    bool isDriven(const velox::Input* in) const;
    void airborneSound(float dt);
    void skidSound(const glm::vec3& lv);
    void displayedSteering(float dt);
    void enginePitch(float dt);
    void wheelSpin(const glm::vec3& lv, float dt);
    void stuckDetection(float dt);
    float topSpeed() const;

    velox::Routine I_AllowRandomCarValue();
    velox::Routine RepawnInitialization();
    velox::Routine I_ActivateCar();
    /// Body, wheel origins, body colliders and roof box on (dynamic) or off (kinematic).
    void setSolid(bool solid);
    /// The visible body, its shadow and the visible wheels shown or hidden.
    void setVisible(bool visible);
    /// Names the first missing required part, or returns "" when the car is complete.
    std::string missingPart() const;
    bool m_drivable = true;
    /// The body's own colliders that DeactivateCar switched off.
    std::vector<velox::Collider*> m_hiddenColliders;
};
