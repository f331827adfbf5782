/*
 * Moves the car by one fixed step: reads the controls, holds the body up with a spring ray per
 * wheel, then adds friction, drive and drift when at least two wheels touch, and lastly turns the
 * body and caps its speed. The order matters, since the wheel loop sets the touch count and
 * StopAcceleration that the later stages test. Smoothed values such as CoeffZ, tmpmulti and the
 * Slide weights carry over from step to step. While paused, only the slow car's sideways grip is
 * still updated.
 */
#include "vehicle/car_controller.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "common/smoothing.h"

#include <glm/gtx/vector_angle.hpp>

#include <cmath>

using Smoothing::stepToward;

namespace {

const glm::vec3 kWorldUp{0, 1, 0};

velox::LayerMask maskOf(int layers) { return static_cast<velox::LayerMask>(layers); }

/// Unsigned angle between two vectors in degrees; 0 when either is zero.
float unsignedAngle(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    // Also covers a standing car, whose velocity has no direction: the 0 returned makes the
    // steering code treat it as rolling forward.
    if (la < 1e-6f || lb < 1e-6f) return 0.f;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)));
}

} // namespace

float CarController::topSpeed() const {
    return MaxSpeed + randomSpeedOffset + offsetSpeedDifficultyManager + offsetSpeedForMobile;
}

void CarController::onPhysicsStep() {
    if (!m_drivable || !rb) return;
    const float dt = clock().fixedDeltaTime();
    const velox::Input* in = engine()->service<velox::Input>();
    velox::PhysicsWorld& world = velox::PhysicsWorld::of(*this);
    // The wheels and the leaning body only show: nobody watching, nobody needs them.
    const bool shown = engine()->presenting();

    if (!b_Pause) {
        inputStage(dt);
        if (shown) bodyRoll(dt);

        // Wheels: four spring-and-damper rays hold the body up.
        NumberOfWheelThatTouchGround = 0;
        StopAcceleration = false;
        // Taken once, before this step's forces; the landing test, skid sound, centre of mass and
        // steering all use this same reading.
        const glm::vec3 lv = rb->localVelocity();
        const int wheels = static_cast<int>(RayCastWheels.size());
        float slope = -1; // cast once, at the first wheel that touches: the body has not moved since
        for (int i = 0; i < wheels; ++i) {
            const velox::Transform& origin = RayCastWheels[i]->transform();
            const glm::vec3 from = origin.position();
            const auto hit = world.raycast(from, -origin.up(), dis, maskOf(myLayerMask));
            if (!hit) {
                if (shown) wheelInTheAir(i, dt);
                continue;
            }
            // Must be saved before the new length overwrites it. With restLength 0.15 and a hit at
            // 0.10 the compression is 0.05; if it was 0.04 a step of 0.02 s ago, the spring
            // velocity is 0.5. A hit beyond restLength gives a negative length.
            previous_Length2[i] = current_Length2[i];
            current_Length2[i] = restLength - hit->distance;
            springVelocity2[i] = (current_Length2[i] - previous_Length2[i]) / dt;
            springforce2[i] = springConstant * current_Length2[i];
            damperForce2[i] = damperConstant * springVelocity2[i];

            if (slope < 0) slope = slopeUnderBody();
            // Runs once per touching wheel, so the blend moves four times as far in a step with
            // four wheels down as with one.
            directionBlend(slope, dt);
            // Pushing along the wheel's own up has a downhill part on a slope; pushing along world
            // up has none, which keeps a standing car from creeping.
            const glm::vec3 push = origin.up() * Slide_01 + kWorldUp * Slide_02;
            rb->addForceAtPosition(push * (springforce2[i] + damperForce2[i]), from);

            // A wheel against a wall: no drive this step, and the wheels after it carry
            // no load.
            if (hit->tag() == "Wall") {
                // The break also skips the count below: a wall at wheel 1 leaves at most one wheel
                // counted, so the step gets no friction either.
                StopAcceleration = true;
                break;
            }
            if (shown) wheelOnTheGround(i, *hit, dt);
            ++NumberOfWheelThatTouchGround;
        }

        // Landing: a computer car may draw new random values, at most once a second.
        if (lv.y < -0.2f && NumberOfWheelThatTouchGround >= 3 && b_allowRandomCarValue &&
            world.raycast(transform().position(), -kWorldUp, 0.3f, maskOf(myLayerMask)))
            startRoutine("I_AllowRandomCarValue", I_AllowRandomCarValue());

        if (NumberOfWheelThatTouchGround < 2) {
            airborneSound(dt);
        } else {
            // Friction in the car's own axes: sideways grip CoeffZ, rolling drag Coeff.
            const glm::vec3 o = rb->inverseTransformDirection(-rb->velocity());
            // CoeffZ acts on the sideways x axis and Coeff on the forward z axis. With the
            // defaults, 2 m/s sideways is opposed by 2 * 1.5 * 35 = 105, but 2 m/s forward by only
            // 10.5.
            rb->addRelativeForce(glm::vec3(o.x * CoeffZ, o.y, o.z * Coeff) * BrakeForce);

            // Reverse settles at a quarter of the forward drive. With no input the factor keeps
            // its last value.
            if (Input_Acceleration > 0) tmpmulti = Smoothing::lerp(tmpmulti, 1.f, 4 * dt);
            else if (Input_Acceleration < 0) tmpmulti = Smoothing::lerp(tmpmulti, 0.25f, 4 * dt);

            if (!isDriven(in)) {
                // Letting go cuts the drive at once, although Input_Acceleration is still fading
                // to 0, and the next press starts curveAcceleration from its beginning.
                ReachMaxRotationAcc = 0;
            } else if (!StopAcceleration) {
                // Takes half a second to reach 1. It also climbs during the countdown, so a
                // throttle held early can start the race at the end of the curve.
                ReachMaxRotationAcc = stepToward(ReachMaxRotationAcc, 1, 2 * dt);
                if (!raceIsFinished && !b_CountdownActivate) {
                    // A computer car leaves the grid at full throttle.
                    if (b_AutoAcceleration && b_MaxAccelerationAfterCountdown) {
                        Input_Acceleration = 1;
                        tmpmulti = 1;
                        ReachMaxRotationAcc = 1;
                        // Waiting on the grid may have raised the grip to CoeffZWhenCarIsSlow;
                        // this drops it without the usual ramp.
                        CoeffZ = refCoeffZ_Max;
                        b_MaxAccelerationAfterCountdown = false;
                    }
                    const glm::vec3 drive = transform().forward() * tmpmulti * Force *
                                            curveAcceleration.evaluate(ReachMaxRotationAcc) * Input_Acceleration;
                    rb->addForceAtPosition(drive, t_ApplyForce->transform().position());
                }
            }

            rb->addTorque(-rb->angularVelocity() * BrakeForce * 0.01f);

            // Full lock held for a moment loosens the sideways grip: the drift.
            if (btn_Rotation == 1.f || btn_Rotation == -1.f) {
                // tmpAngle[0] serves as the delay: from 0 it reaches 20 in 0.2 s, or -20 in about
                // 0.29 s. Only then does the grip fall, from 1.5 to 0.5 in 0.025 s by default. The
                // exact comparisons rely on stepToward landing on its target.
                const float lock = btn_Rotation == 1.f ? 20.f : -20.f;
                tmpAngle[0] = stepToward(tmpAngle[0], lock, (btn_Rotation == 1.f ? 100.f : 70.f) * dt);
                if (tmpAngle[0] == lock) CoeffZ = stepToward(CoeffZ, refCoeffZ_Min, 40 * dt);
            } else {
                tmpAngle[0] = stepToward(tmpAngle[0], 0, 100 * dt);
                // Slower than the 40 per second rise toward CoeffZWhenCarIsSlow further down, so a
                // slow car with no pedal pressed still gains grip.
                CoeffZ = stepToward(CoeffZ, refCoeffZ_Max, 10 * dt);
            }
            skidSound(lv);
            if (shown) displayedSteering(dt);
            enginePitch(dt);
        }

        // Steering sign: reversing turns the other way, blended in over a moment.
        const float a = unsignedAngle(rb->velocity(), transform().forward());
        float r = 1;
        if (Input_Acceleration > 0 || (Input_Acceleration == 0 && a < 90)) {
            DirBackward_ = stepToward(DirBackward_, 1, 7 * dt);
        } else {
            // Going from 1 to -1 takes about 0.67 s. The factor r does not build up: it is worked
            // out afresh from 1, giving 1.48 at a step of 0.02 s.
            DirBackward_ = stepToward(DirBackward_, -1, 3 * dt);
            r = Smoothing::lerp(1, 7, 4 * dt);
        }

        // A standing car pivots about its middle, a moving one about its centre of mass.
        const glm::vec3 wanted = std::abs(lv.z) >= 0.4f ? com : glm::vec3(com.x, com.y, 0);
        if (rb->centerOfMass() != wanted) rb->setCenterOfMass(wanted);
        if (std::abs(lv.z) >= 0.4f) {
            tmprotate = stepToward(tmprotate, 1, 4 * dt);
            if (shown) wheelSpin(lv, dt);
        } else {
            tmprotate = stepToward(tmprotate, 0, 4 * dt);
        }

        const float g = (b_AutoAcceleration && NumberOfWheelThatTouchGround == 0) ? 0.7f : 1.f;
        // Degrees for this step: a rate of 100 at half steering over 0.02 s, with the other
        // factors at 1, turns the car by 1 degree. Multiplying on the right applies it in the
        // car's own axes.
        const glm::vec3 turn = eulerAngleVelocity * r * tmprotate * dt * btn_Rotation * DirBackward_ * g;
        if (std::abs(lv.z) > 0.1f && !b_CountdownActivate)
            rb->moveRotation(rb->rotation() * velox::Transform::quatFromEuler(turn));

        const float top = topSpeed();
        // Scales the whole velocity, falling included: with a top speed of 3, (0, -3, 4) becomes
        // (0, -1.8, 2.4).
        if (rb->speed() > top) rb->setVelocity(glm::normalize(rb->velocity()) * top);
    }

    // A slow car with nothing pressed grips hard sideways, so it does not slide away.
    if (!b_CarAccelerate && rb->speed() < 0.5f) CoeffZ = stepToward(CoeffZ, CoeffZWhenCarIsSlow, 40 * dt);

    if (!b_Pause && !raceIsFinished && !b_CountdownActivate) stuckDetection(dt);
}

float CarController::slopeUnderBody() {
    const auto hit = velox::PhysicsWorld::of(*this).raycast(transform().position(), -transform().up(), 10.f,
                                                             maskOf(myLayerMask));
    if (!hit) return 0.f;
    const glm::vec3 n = hit->normal;
    // World up flattened onto the ground plane points uphill. Measured from straight down, a 30
    // degree slope gives 120, so real slopes lie above 90.
    glm::vec3 p = kWorldUp - n * glm::dot(n, kWorldUp);
    // On level ground nothing is left to normalise.
    if (glm::length(p) < 0.00001f) return 0.f;
    return unsignedAngle(glm::normalize(p), -kWorldUp);
}

void CarController::directionBlend(float slope, float dt) {
    const float speed = rb->speed();
    if (speed >= 2 || Input_Acceleration != 0) {
        Slide_03 = stepToward(Slide_03, 1, dt);
        const float k = curve_01.evaluate(Slide_03);
        // Slide_01 and Slide_02 move by equal and opposite amounts, so from their defaults of 1
        // and 0 they keep a sum of 1. Driving restores the body's own up five times faster than
        // standing still gives way to world up.
        Slide_01 = stepToward(Slide_01, 1, 0.5f * k * dt);
        Slide_02 = stepToward(Slide_02, 0, 0.5f * k * dt);
    } else if (speed < 0.5f) {
        Slide_03 = stepToward(Slide_03, 1, dt);
        const float k = curve_01.evaluate(Slide_03);
        Slide_01 = stepToward(Slide_01, 0, 0.1f * k * dt);
        Slide_02 = stepToward(Slide_02, 1, 0.1f * k * dt);
    } else {
        // A slope value of 120 gives f = 1/3, so the targets are 2/3 body up and 1/3 world up.
        const float f = (slope - 90) / 90;
        Slide_01 = stepToward(Slide_01, 1 - f, 0.1f * dt);
        Slide_02 = stepToward(Slide_02, f, 0.1f * dt);
        Slide_03 = 0;
    }
}

bool CarController::isDriven(const velox::Input* in) const {
    // Asks for a pedal pressed now, not for the smoothed Input_Acceleration, which lags behind a
    // release.
    if (b_btn_Acce || b_btn_Break) return true;
    if (b_AutoAcceleration || !in) return false;
    return std::abs(in->axis(Input_Accelerator)) > 0.5f || std::abs(in->axis(Input_Break)) > 0.5f ||
           in->held(key_Up) || in->held(key_Down);
}

void CarController::stuckDetection(float dt) {
    // A player's car must be still with no wheel counted as touching, while a computer car need
    // only be still. Any break in that sets the timer back to 0.
    const float speed = rb->speed();
    const float before = timerBeforeRespawn;
    if (!b_AutoAcceleration && speed < 0.1f && NumberOfWheelThatTouchGround == 0 && timerBeforeRespawn < 3)
        timerBeforeRespawn = stepToward(timerBeforeRespawn, 3, dt);
    else if (b_AutoAcceleration && speed < 0.1f && timerBeforeRespawn < 3)
        timerBeforeRespawn = stepToward(timerBeforeRespawn, 3, dt);
    else
        timerBeforeRespawn = 0;
    // Fires only on the step that reaches 3 seconds; the next step resets the timer.
    if (timerBeforeRespawn == 3 && before < 3) RespawnTheCar();
}
