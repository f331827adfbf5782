/*
 * Sets a car up, checks that its required parts are present, and provides the pause switch and
 * small motion queries. onCreate runs the missingPart test and keeps the result in m_drivable,
 * then onStart looks up the rigid body and the CarAI on the same object. Calls go both ways
 * between car and driver: I_AllowRandomCarValue asks the CarAI for new random values, while the
 * CarAI reads _localVelovity to tell whether the car is stuck. Pause toggles b_Pause, which also
 * holds the timer of the random-value routine.
 */
#include "vehicle/car_controller.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/audio/audio_source.h"
#include "engine/data/describe.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "race/game_manager.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_path_follow.h"

// The registered name is a string separate from the member pointer, so renaming a member in C++
// does not rename it here. Fields are registered first, then the methods that can be called by
// name.
void CarController::describe(velox::Describe& d) {
    d.field("myLayerMask", &CarController::myLayerMask);
    d.field("b_Pause", &CarController::b_Pause);
    d.field("curveRotation", &CarController::curveRotation);
    d.field("curveAcceleration", &CarController::curveAcceleration);
    d.field("playerNumber", &CarController::playerNumber);
    d.field("Input_Left", &CarController::Input_Left);
    d.field("Input_Right", &CarController::Input_Right);
    d.field("Input_Accelerator", &CarController::Input_Accelerator);
    d.field("Input_Break", &CarController::Input_Break);
    d.field("Respawn", &CarController::Respawn);
    d.field("key_Left", &CarController::key_Left);
    d.field("key_Right", &CarController::key_Right);
    d.field("key_Up", &CarController::key_Up);
    d.field("key_Down", &CarController::key_Down);
    d.field("key_Respawn", &CarController::key_Respawn);
    d.field("MaxSpeed", &CarController::MaxSpeed);
    d.field("offsetSpeedDifficultyManager", &CarController::offsetSpeedDifficultyManager);
    d.field("offsetSpeedForMobile", &CarController::offsetSpeedForMobile);
    d.field("CarRotationSpeed", &CarController::CarRotationSpeed);
    d.field("offsetRotationForMobile", &CarController::offsetRotationForMobile);
    d.field("rb", &CarController::rb);
    d.field("springConstant", &CarController::springConstant);
    d.field("damperConstant", &CarController::damperConstant);
    d.field("restLength", &CarController::restLength);
    d.field("dis", &CarController::dis);
    d.field("eulerAngleVelocity", &CarController::eulerAngleVelocity);
    d.field("Force", &CarController::Force);
    d.field("BrakeForce", &CarController::BrakeForce);
    d.field("t_ApplyForce", &CarController::t_ApplyForce);
    d.field("Coeff", &CarController::Coeff);
    d.field("refCoeffZ_Min", &CarController::refCoeffZ_Min);
    d.field("refCoeffZ_Max", &CarController::refCoeffZ_Max);
    d.field("CoeffZWhenCarIsSlow", &CarController::CoeffZWhenCarIsSlow);
    d.field("CoeffZ", &CarController::CoeffZ);
    d.field("com", &CarController::com);
    d.field("DirBackward_", &CarController::DirBackward_);
    d.field("NumberOfWheelThatTouchGround", &CarController::NumberOfWheelThatTouchGround);
    d.field("RayCastWheels", &CarController::RayCastWheels);
    d.field("springforce2", &CarController::springforce2);
    d.field("damperForce2", &CarController::damperForce2);
    d.field("previous_Length2", &CarController::previous_Length2);
    d.field("current_Length2", &CarController::current_Length2);
    d.field("springVelocity2", &CarController::springVelocity2);
    d.field("frontCapsuleCollider", &CarController::frontCapsuleCollider);
    d.field("tmpAngle", &CarController::tmpAngle);
    d.field("audio_", &CarController::audio_);
    d.field("objSkid_Sound", &CarController::objSkid_Sound);
    d.field("obj_CarImpact_Sound", &CarController::obj_CarImpact_Sound);
    d.field("tmpmulti", &CarController::tmpmulti);
    d.field("tmprotate", &CarController::tmprotate);
    d.field("Input_Acceleration", &CarController::Input_Acceleration);
    d.field("b_btn_Acce", &CarController::b_btn_Acce);
    d.field("b_btn_Break", &CarController::b_btn_Break);
    d.field("btn_Rotation", &CarController::btn_Rotation);
    d.field("b_btn_Left", &CarController::b_btn_Left);
    d.field("b_btn_Right", &CarController::b_btn_Right);
    d.field("b_RespawnMobile", &CarController::b_RespawnMobile);
    d.field("carPathFollow", &CarController::carPathFollow);
    d.field("timerBeforeRespawn", &CarController::timerBeforeRespawn);
    d.field("RespawnCloud", &CarController::RespawnCloud);
    d.field("b_CarIsRespawning", &CarController::b_CarIsRespawning);
    d.field("Capsule_Rear", &CarController::Capsule_Rear);
    d.field("Capsule_Front", &CarController::Capsule_Front);
    d.field("BodyCollider", &CarController::BodyCollider);
    d.field("ColliderCarOnBack", &CarController::ColliderCarOnBack);
    d.field("Grp_BodyPlusBlobShadow", &CarController::Grp_BodyPlusBlobShadow);
    d.field("pivotCarSelection", &CarController::pivotCarSelection);
    d.field("b_AutoAcceleration", &CarController::b_AutoAcceleration);
    d.field("b_allowRandomCarValue", &CarController::b_allowRandomCarValue);
    d.field("carAI", &CarController::carAI);
    d.field("randomSpeedOffset", &CarController::randomSpeedOffset);
    d.field("b_CarAccelerate", &CarController::b_CarAccelerate);
    d.field("StopAcceleration", &CarController::StopAcceleration);
    d.field("Slide_01", &CarController::Slide_01);
    d.field("Slide_02", &CarController::Slide_02);
    d.field("Slide_03", &CarController::Slide_03);
    d.field("curve_01", &CarController::curve_01);
    d.field("ReachMaxRotation", &CarController::ReachMaxRotation);
    d.field("ReachMaxRotationAcc", &CarController::ReachMaxRotationAcc);
    d.field("turnDirection", &CarController::turnDirection);
    d.field("t", &CarController::t);
    d.field("raceIsFinished", &CarController::raceIsFinished);
    d.field("gameManager", &CarController::gameManager);
    d.field("b_CountdownActivate", &CarController::b_CountdownActivate);
    d.field("b_MaxAccelerationAfterCountdown", &CarController::b_MaxAccelerationAfterCountdown);
    d.field("tmpVelocity", &CarController::tmpVelocity);
    d.field("camTarget", &CarController::camTarget);
    d.field("b_InitInputWhenGameStart", &CarController::b_InitInputWhenGameStart);
    d.field("respawnCount", &CarController::respawnCount);
    d.field("offsetWheelFront", &CarController::offsetWheelFront);
    d.field("offsetWheelRear", &CarController::offsetWheelRear);
    d.field("Wheel_X_Rotate", &CarController::Wheel_X_Rotate);
    d.field("Wheel_X_RefLocalPosition", &CarController::Wheel_X_RefLocalPosition);
    d.field("Wheel_Z_Rotate", &CarController::Wheel_Z_Rotate);
    d.field("MaxAudioPitch", &CarController::MaxAudioPitch);
    d.field("impactVolumeMax", &CarController::impactVolumeMax);
    d.field("Once", &CarController::Once);
    d.field("tmpFakeBodyRotation", &CarController::tmpFakeBodyRotation);
    d.field("BodyRotationValue", &CarController::BodyRotationValue);

    d.operation("Btn_AccelerationActivate", &CarController::Btn_AccelerationActivate);
    d.operation("Btn_AccelerationDeactivate", &CarController::Btn_AccelerationDeactivate);
    d.operation("Btn_BreakActivate", &CarController::Btn_BreakActivate);
    d.operation("Btn_BreakDeactivate", &CarController::Btn_BreakDeactivate);
    d.operation("Btn_LeftActivate", &CarController::Btn_LeftActivate);
    d.operation("Btn_LeftDeactivate", &CarController::Btn_LeftDeactivate);
    d.operation("Btn_RightActivate", &CarController::Btn_RightActivate);
    d.operation("Btn_RightDeactivate", &CarController::Btn_RightDeactivate);
    d.operation("Btn_Respawn", &CarController::Btn_Respawn);
    d.operation("Pause", &CarController::Pause);
    d.operation("RespawnTheCar", &CarController::RespawnTheCar);
    d.operation("UpdateCarInputs", &CarController::UpdateCarInputs);
}

// Returns the name of the first part that fails, or an empty string for a complete car, so a car
// with several gaps reports them one at a time. The body is looked up on the object because rb is
// not assigned until onStart.
std::string CarController::missingPart() const {
    if (!object().getComponent<velox::Rigidbody>()) return "Rigidbody";
    if (curveAcceleration.empty()) return "curveAcceleration";
    if (curve_01.empty()) return "curve_01";
    if (!t_ApplyForce) return "t_ApplyForce";
    if (RayCastWheels.empty()) return "RayCastWheels";
    // One to four wheel rays are accepted.
    if (RayCastWheels.size() > 4) return "RayCastWheels (at most four)";
    for (const velox::Object* w : RayCastWheels)
        if (!w) return "RayCastWheels entry";
    if (!audio_) return "audio_";
    if (!obj_CarImpact_Sound) return "obj_CarImpact_Sound";
    if (!Grp_BodyPlusBlobShadow) return "Grp_BodyPlusBlobShadow";
    // There may be more pivots than rays, but not fewer. The loop below checks the surplus pivots
    // too, so a null entry fails even where no ray matches it.
    if (Wheel_X_Rotate.size() < RayCastWheels.size()) return "Wheel_X_Rotate (one per wheel ray)";
    for (const velox::Object* w : Wheel_X_Rotate)
        if (!w) return "Wheel_X_Rotate entry";
    // This count does not depend on the rays: a car with three wheel rays still needs four entries
    // here.
    if (Wheel_Z_Rotate.size() != 4) return "Wheel_Z_Rotate (four wheels)";
    for (const velox::Object* w : Wheel_Z_Rotate)
        if (!w) return "Wheel_Z_Rotate entry";
    return {};
}

// Uses the same test as onCreate, so both agree on what a complete car is. An empty result means
// that the car passed.
std::string CarController::validateLoaded() const {
    const std::string missing = missingPart();
    return missing.empty() ? std::string() : "car '" + object().name() + "': missing required part " + missing;
}

void CarController::onCreate() {
    // A designer's incomplete car must not bring the race down: it is reported and
    // left standing where it was placed.
    const std::string missing = missingPart();
    // A failed check does not end onCreate. The steps below still run on an incomplete car, so
    // they have to cope with null entries.
    m_drivable = missing.empty();
    if (!m_drivable) {
        engine()->log().error("car template {}: missing required part {}; the car will not drive",
                              velox::Object::withoutCloneSuffix(object().name()), missing);
    }

    // The list is also a registered field and may already hold values; clearing it keeps the new
    // heights from being appended after them.
    Wheel_X_RefLocalPosition.clear();
    // A null pivot still adds a 0, so that index i here belongs to index i of Wheel_X_Rotate.
    for (const velox::Object* pivot : Wheel_X_Rotate)
        Wheel_X_RefLocalPosition.push_back(pivot ? pivot->transform().localPosition().y : 0.f);

    // Outside a track scene (the car selection screen) there is no race manager and the
    // car keeps its own values.
    if (velox::Object* o = find("Game_Manager")) gameManager = o->getComponent<Game_Manager>();
    // The race manager's setting replaces the car's own countdown flag; without a manager the flag
    // keeps its value.
    if (gameManager) b_CountdownActivate = gameManager->b_UseCountdown;
}

void CarController::onStart() {
    if (b_InitInputWhenGameStart) UpdateCarInputs();
    // The lookup replaces whatever rb held before.
    rb = object().getComponent<velox::Rigidbody>();
    carAI = object().getComponent<CarAI>();
    // Only an enabled driver turns automatic acceleration on, and nothing is turned off here, so a
    // car with a disabled CarAI keeps its own setting. The switch is read once, at start: enabling
    // the CarAI later does not pass through this line.
    if (carAI && carAI->enabled()) b_AutoAcceleration = true;
    InitCarAudioSource();
}

// A toggle, not a setter: the first call freezes the car and the second releases it, so calls must
// come in pairs.
void CarController::Pause() {
    if (!b_Pause) {
        if (rb) {
            // The velocity is read before the body turns kinematic, because resuming hands this
            // value back. A car paused at 30 forward goes on at 30.
            tmpVelocity = rb->velocity();
            rb->setKinematic(true);
        }
        for (velox::AudioSource* s : {audio_, objSkid_Sound, obj_CarImpact_Sound})
            if (s) s->pause();
        b_Pause = true;
    } else {
        b_Pause = false;
        // The null tests matter because objSkid_Sound is not among the parts missingPart requires,
        // and an incomplete car can lack the others as well.
        for (velox::AudioSource* s : {audio_, objSkid_Sound, obj_CarImpact_Sound})
            if (s) s->resume();
        // A car in the middle of a respawn stays frozen: the sequence thaws it.
        if (rb && !b_CarIsRespawning) {
            rb->setKinematic(false);
            // Given back only after the body has stopped being kinematic, so that it applies to a
            // body that moves by physics again.
            rb->setVelocity(tmpVelocity);
        }
    }
}

// Tells the side of the target from the sign of the cross product along up. With forward (0,0,1),
// target (1,0,0) and up (0,1,0) the cross product is (0,1,0), the dot product is 1 and the answer
// is 1, right. Only the sign counts, so the vectors need not have unit length. A target exactly
// behind gives 0, just like one straight ahead.
float CarController::AngleDir(const glm::vec3& forward, const glm::vec3& targetDir, const glm::vec3& up) {
    const float dir = glm::dot(glm::cross(forward, targetDir), up);
    if (dir > 0.f) return 1.f;
    if (dir < 0.f) return -1.f;
    return 0.f;
}

// Speed along the car's own forward axis, negative in reverse, and 0 while there is no body.
// Sideways sliding does not show in it.
float CarController::_localVelovity() const { return rb ? rb->localVelocity().z : 0.f; }

// Draws new random values at once, then keeps b_allowRandomCarValue false for one second of
// unpaused time, so the flag marks the period in which a new draw should wait.
velox::Routine CarController::I_AllowRandomCarValue() {
    b_allowRandomCarValue = false;
    // A disabled driver gets no draw, yet the one-second wait runs all the same.
    if (carAI && carAI->enabled()) carAI->F_RandomCarValues();
    t = 0;
    while (t < 1) {
        // The cap makes t end at exactly 1. With frames of 0.25 seconds it goes 0.25, 0.5, 0.75, 1
        // and the loop ends. During a pause the routine still wakes each frame but t stands still.
        if (!b_Pause) t = std::min(1.f, t + clock().deltaTime() / 1.f);
        co_await velox::nextFrame();
    }
    b_allowRandomCarValue = true;
}
