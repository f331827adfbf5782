// What the player sees and hears of a car: wheels that follow the suspension, turn and
// spin, the body leaning into turns, the engine, skid and impact sounds. All of it runs
// inside the car's physics step and never feeds back into the driving.

#include "vehicle/car_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/car_ai.h"
#include "common/smoothing.h"

#include <cmath>

using Smoothing::stepToward;

// Chooses how positional each sound is, with b_AutoAcceleration marking a computer car. A computer
// car's sounds are fully placed in space (1), while a player's car keeps its engine mostly flat
// (0.25) and its skid entirely flat (0). Absent sources are skipped.
void CarController::InitCarAudioSource() {
    // The menu scene shows the cars silent; a race scene has no menu camera.
    if (!scene()->findWithTag("CameraMainMenu") && audio_) audio_->setMute(false);
    const bool computer = b_AutoAcceleration;
    if (audio_) audio_->setSpatialBlend(computer ? 1.f : 0.25f);
    if (objSkid_Sound) objSkid_Sound->setSpatialBlend(computer ? 1.f : 0.f);
    if (obj_CarImpact_Sound) obj_CarImpact_Sound->setSpatialBlend(computer ? 1.f : 0.5f);
}

// Eases tmpFakeBodyRotation toward a lean angle and writes it as the body's local z rotation,
// keeping x and y. A computer car leans only while its carAI angle is beyond 10 either way. At dt
// 0.02 the angle moves by at most 0.2 for a computer car and 2 for a player's; the same rate
// brings the body upright when the target returns to 0.
void CarController::bodyRoll(float dt) {
    const float speed = rb->speed();
    const bool computer = b_AutoAcceleration;
    const float rate = computer ? 10.f : 100.f;
    float target = 0;
    if (speed > 0.2f && turnDirection != 0) {
        const float side = turnDirection == 1 ? -1.f : 1.f;
        if (!computer) target = side * BodyRotationValue;
        else if (carAI && std::abs(carAI->angle) > 10) target = side * (BodyRotationValue + 2);
    }
    tmpFakeBodyRotation = stepToward(tmpFakeBodyRotation, target, rate * dt);
    velox::Transform& body = Grp_BodyPlusBlobShadow->transform();
    glm::vec3 e = body.localEulerAngles();
    e.z = tmpFakeBodyRotation;
    body.setLocalEulerAngles(e);
}

// Lets the wheel move toward its reference height at no more than one unit per second, since dt
// itself is the largest step.
void CarController::wheelInTheAir(int i, float dt) {
    velox::Transform& pivot = Wheel_X_Rotate[i]->transform();
    const float y = stepToward(pivot.localPosition().y, Wheel_X_RefLocalPosition[i], dt);
    pivot.setLocalPosition({0, y, 0});
}

// Sets the wheel by the height of the ground hit in world space, then limits the result in the
// car's local space.
void CarController::wheelOnTheGround(int i, const velox::RaycastHit& hit, float dt) {
    velox::Transform& pivot = Wheel_X_Rotate[i]->transform();
    // With the ground this close the wheel goes straight to the top of its travel, local 0, and
    // the height calculation is skipped.
    if (hit.distance <= 0.1f) {
        pivot.setLocalPosition({0, 0, 0});
        return;
    }
    const glm::vec3 own = pivot.position();
    // Entries 0 and 1 take the front offset, later ones the rear. World x and z stay put, so only
    // the height follows the hit.
    pivot.setPosition({own.x, hit.point.y - 0.03f + (i < 2 ? offsetWheelFront : offsetWheelRear), own.z});
    float y = pivot.localPosition().y;
    // Local 0 is the upper limit. A wheel at or below its reference height is raised toward it by
    // at most dt instead of snapping there.
    if (y > 0) y = 0;
    else if (y <= Wheel_X_RefLocalPosition[i]) y = stepToward(y, Wheel_X_RefLocalPosition[i], dt);
    // On a tilted car the vertical world move also shifts local x and z, so both are zeroed again.
    pivot.setLocalPosition({0, y, 0});
}

// Lets the engine pitch settle toward its idle value of 0.5 and silences the skid. Once is true
// while skidSound has the skid audible, so the mute is sent a single time.
void CarController::airborneSound(float dt) {
    if (audio_) audio_->setPitch(stepToward(audio_->pitch(), 0.5f, dt));
    if (Once && objSkid_Sound) {
        objSkid_Sound->setMute(true);
        Once = false;
    }
}

// Once remembers that the skid sound was switched on, so setMute is called on a change and not at
// every step.
void CarController::skidSound(const glm::vec3& lv) {
    const bool fullLock = btn_Rotation == 1.f || btn_Rotation == -1.f;
    if (fullLock) {
        // At full lock nothing changes until tmpAngle[0] is exactly 20 degrees to the matching
        // side, and a computer car never gets past this line.
        if (tmpAngle[0] != (btn_Rotation == 1.f ? 20.f : -20.f) || b_AutoAcceleration) return;
        if (!Once && objSkid_Sound && std::abs(lv.z) > 0.4f) {
            objSkid_Sound->setMute(false);
            Once = true;
        } else if (Once && objSkid_Sound && std::abs(lv.z) <= 0.4f) {
            objSkid_Sound->setMute(true);
            Once = false;
        }
    } else if (Once && objSkid_Sound && std::abs(lv.z) > 0.4f) {
        objSkid_Sound->setMute(true);
        Once = false;
    }
}

// tmpAngle[1] is the angle drawn on the wheels, separate from the tmpAngle[0] that skidSound
// tests. Just the sign of btn_Rotation counts, so a slight input also ends at 20 degrees; at 100
// degrees per second that takes 0.2 s from straight. Entries 0 and 1 are the ones that steer.
void CarController::displayedSteering(float dt) {
    const float target = btn_Rotation > 0 ? 20.f : btn_Rotation < 0 ? -20.f : 0.f;
    tmpAngle[1] = stepToward(tmpAngle[1], target, 100 * dt);
    for (int i = 0; i < 2 && i < static_cast<int>(Wheel_X_Rotate.size()); ++i)
        Wheel_X_Rotate[i]->transform().setLocalEulerAngles({0, tmpAngle[1], 0});
}

void CarController::enginePitch(float dt) {
    if (!audio_) return;
    const float top = topSpeed();
    float target;
    // During the countdown the pitch follows the throttle instead of the speed; a negative input
    // gives the idle 0.5.
    if (b_CountdownActivate) // revving on the grid
        target = Input_Acceleration >= 0 ? Input_Acceleration * MaxAudioPitch * MaxSpeed / top + 0.5f : 0.5f;
    else
        target = MaxAudioPitch * rb->speed() / top + 0.5f;
    audio_->setPitch(stepToward(audio_->pitch(), target, dt));
}

// Turns the wheels by an amount proportional to lv.z, so a negative value spins them backward.
// With dt 0.02 and lv.z 10 the step is 200 degrees, applied as -200 to entries 1 and 3.
void CarController::wheelSpin(const glm::vec3& lv, float dt) {
    const float degrees = dt * 1000 * lv.z;
    static constexpr float kSign[4] = {1, -1, 1, -1};
    for (int i = 0; i < 4 && i < static_cast<int>(Wheel_Z_Rotate.size()); ++i)
        Wheel_Z_Rotate[i]->transform().rotate({degrees * kSign[i], 0, 0});
}

// Scales the impact volume by the relative speed s. At s = 3 a knock against another car plays at
// 0.6 of impactVolumeMax and one against anything else at 0.3; between cars the full volume is
// reached at 5.
void CarController::onCollision(const velox::Collision& collision) {
    if (!obj_CarImpact_Sound) return;
    const float s = glm::length(collision.relativeVelocity);
    float volume;
    if (collision.tag() == "Car") volume = s >= 5 ? impactVolumeMax : impactVolumeMax * s * 0.2f;
    else if (s < 5) volume = impactVolumeMax * s * 0.1f;
    else return; // a hard knock on the scenery: left silent
    obj_CarImpact_Sound->setVolume(volume);
    // A sound still playing is not restarted by a further contact; it just takes the new volume.
    if (!obj_CarImpact_Sound->isPlaying()) obj_CarImpact_Sound->play();
}
