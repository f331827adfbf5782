/*
 * Drives a car by setting the button flags and turn rate of its CarController. In a physics step,
 * rays ahead of the car record the side and distance of an obstacle, steering combines that with
 * the aim point, throttle chooses forward or reverse, and a last check starts or cancels the
 * backing-up routine for a car that hardly moves. The order matters: steering needs the ray
 * results of the same step, while the reversing flag it reads was set by throttle or the stuck
 * check in an earlier one. An autopilot is the same behaviour on a child object of the car,
 * without the random variation.
 */
#include "vehicle/car_ai.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "common/smoothing.h"
#include "engine/path/track_path.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/check_other_car_collision.h"
#include "vehicle/difficulty_manager.h"

#include <fmt/format.h>

#include <cmath>

using Smoothing::stepToward;

namespace {

/// The car a hit collider belongs to: its body's object, so a car hit on any of its
/// colliders reads as the car itself.
velox::Object& carObjectOf(const velox::RaycastHit& hit) {
    return hit.rigidbody ? hit.rigidbody->object() : hit.object();
}

/// Unsigned angle in degrees between two horizontal directions (x, z); 0 for a zero one.
float flatAngle(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 u(a.x, a.z), v(b.x, b.z);
    const float lu = glm::length(u), lv = glm::length(v);
    // A direction with no horizontal length would divide by zero below.
    if (lu < 1e-6f || lv < 1e-6f) return 0.f;
    // Rounding can push the cosine of two nearly parallel directions just past 1, where acos gives
    // NaN; without the clamp that would spread through `angle` into the turn rate.
    return glm::degrees(std::acos(std::clamp(glm::dot(u, v) / (lu * lv), -1.f, 1.f)));
}

} // namespace

// Settings and running state are listed side by side: `angle` and `Obstacles`, for example, are
// overwritten while the car drives, so a value given to them does not last.
void CarAI::describe(velox::Describe& d) {
    d.field("myLayerMask", &CarAI::myLayerMask);
    d.field("b_Pause", &CarAI::b_Pause);
    d.field("Target", &CarAI::Target);
    d.field("carController", &CarAI::carController);
    d.field("CarAIEulerRotation", &CarAI::CarAIEulerRotation);
    d.field("Obstacles", &CarAI::Obstacles);
    d.field("smoothAvoid", &CarAI::smoothAvoid);
    d.field("b_DisableRotation", &CarAI::b_DisableRotation);
    d.field("CheckCarVelocity", &CarAI::CheckCarVelocity);
    d.field("CarMoveForward", &CarAI::CarMoveForward);
    d.field("b_endBackward", &CarAI::b_endBackward);
    d.field("carWaitBeforeBackwardDuration", &CarAI::carWaitBeforeBackwardDuration);
    d.field("carBackwardDuration", &CarAI::carBackwardDuration);
    d.field("HowManyTimeCarCantMove", &CarAI::HowManyTimeCarCantMove);
    d.field("obj_pivotCheckCarCollisionRearRight", &CarAI::obj_pivotCheckCarCollisionRearRight);
    d.field("obj_pivotCheckCarCollisionFrontRight", &CarAI::obj_pivotCheckCarCollisionFrontRight);
    d.field("WaitBeforeTakingDecision", &CarAI::WaitBeforeTakingDecision);
    d.field("SecondCarOnRight", &CarAI::SecondCarOnRight);
    d.field("allowRandomValues", &CarAI::allowRandomValues);
    d.field("successRate_BestTargetPos", &CarAI::successRate_BestTargetPos);
    d.field("TargetPosMin", &CarAI::TargetPosMin);
    d.field("TargetPosMax", &CarAI::TargetPosMax);
    d.field("successRate_BestOffsetSpeed", &CarAI::successRate_BestOffsetSpeed);
    d.field("offsetSpeedMin", &CarAI::offsetSpeedMin);
    d.field("offsetSpeedMax", &CarAI::offsetSpeedMax);
    d.field("successRate_BestOffsetRandomEulerAngle", &CarAI::successRate_BestOffsetRandomEulerAngle);
    d.field("offsetRandomEulerAngleMin", &CarAI::offsetRandomEulerAngleMin);
    d.field("offsetRandomEulerAngleMax", &CarAI::offsetRandomEulerAngleMax);
    d.field("offsetRandomEulerAngle", &CarAI::offsetRandomEulerAngle);
    d.field("angle", &CarAI::angle);
    d.field("b_contactWithOtherCar", &CarAI::b_contactWithOtherCar);
    d.field("impact", &CarAI::impact);
    d.field("difficultyManager", &CarAI::difficultyManager);
    d.field("ObstacleDistance", &CarAI::ObstacleDistance);
    d.field("raycastLength", &CarAI::raycastLength);
    d.field("curveOvaidObstacle", &CarAI::curveOvaidObstacle);
    d.field("aimAhead", &CarAI::aimAhead);
    d.field("b_Autopilot", &CarAI::b_Autopilot);

    d.operation("Pause", &CarAI::Pause);
    d.operation("StopCo", &CarAI::StopCo);
}

void CarAI::onStart() {
    // The search goes up through the parents because an autopilot's CarAI sits on a child of the
    // car. Without a controller the physics step does nothing.
    carController = object().getComponentInParent<CarController>();
    if (!carController) return;
    // The aim point is found by name from the player number: car 2 looks for "P2_Target_Part2".
    Target = find(fmt::format("P{}_Target_Part2", carController->playerNumber));
    // A car template cannot name a scene's aim point: a car driving beside this one moves
    // this aim point, so the car's CheckOtherCarCollision gets it here.
    if (auto* shifter = carController->object().getComponent<CheckOtherCarCollision>(); shifter && !shifter->CarTarget)
        shifter->CarTarget = Target;
    if (!b_Autopilot) initRandomValue();
}

void CarAI::onPhysicsStep() {
    if (!carController || !carController->isDrivable()) return;
    CarController& car = *carController;
    // The pedals are released here because throttle is not reached, and its last press would
    // otherwise stay held through the respawn or countdown.
    if (car.b_CarIsRespawning || car.b_CountdownActivate) {
        car.b_btn_Acce = false;
        car.b_btn_Break = false;
        return;
    }
    obstacleDetection();
    steering();
    throttle();
    stuckCheck();
}

std::optional<velox::RaycastHit> CarAI::castPastSelf(const velox::Ray& ray, int mask, const velox::RayRegion* region) const {
    // The car's own colliders lie across the rays' starts: the ray looks straight through them.
    const auto layers = static_cast<velox::LayerMask>(mask);
    // The region is optional: the five rays ahead share one, while the short side rays are cast
    // one at a time against the whole world.
    if (region) return region->raycast(ray.origin, ray.direction, ray.length, layers, carController->rb);
    return velox::PhysicsWorld::of(*carController).raycast(ray.origin, ray.direction, ray.length, layers, carController->rb);
}

void CarAI::obstacleDetection() {
    CarController& car = *carController;
    // Returning here leaves `Obstacles` as it was and skips the side check too. Wheel 0 serves as
    // the right ray start and wheel 1 as the left, so the order of that list matters.
    if (!car.frontCapsuleCollider || car.RayCastWheels.size() < 2) return;
    const velox::Transform& front = car.frontCapsuleCollider->transform();
    const glm::vec3 p = front.position(), f = front.forward(), r = front.right();
    const glm::vec3 w0 = car.RayCastWheels[0]->transform().position();
    const glm::vec3 w1 = car.RayCastWheels[1]->transform().position();
    // With a raycastLength of 10 the middle ray reaches 10, the diagonals 7 and the straight side
    // rays 5. The diagonals lean about 22 degrees outward (0.4 sideways for 1 forward).
    const velox::Ray leftDiagonal{w1, f - 0.4f * r, 0.7f * raycastLength}, rightDiagonal{w0, f + 0.4f * r, 0.7f * raycastLength},
        ahead{p, f, raycastLength}, leftStraight{w1, f, 0.5f * raycastLength}, rightStraight{w0, f, 0.5f * raycastLength};
    // Nothing moves while the car looks ahead: the five rays share one region of the world.
    const velox::RayRegion region =
        velox::PhysicsWorld::of(car).rayRegion({leftDiagonal, rightDiagonal, ahead, leftStraight, rightStraight});

    // The diagonal rays outrank the straight ones, the left one outranks the right, and
    // among the straight ones the first to hit decides: so the rays are cast in order of
    // rank and the first hit settles it (the rest could not change the answer).
    Obstacles = "Null";
    // When all five rays miss, ObstacleDistance keeps an old value, so it may be read only while
    // `Obstacles` is not "Null".
    if (const auto e = castPastSelf(leftDiagonal, myLayerMask, &region)) {
        Obstacles = "Left";
        ObstacleDistance = e->distance;
    } else if (const auto d = castPastSelf(rightDiagonal, myLayerMask, &region)) {
        Obstacles = "Right";
        ObstacleDistance = d->distance;
    } else if (const auto a = castPastSelf(ahead, myLayerMask, &region)) {
        const glm::vec3 n = a->normal;
        const float c = n.x * f.z - n.z * f.x;
        Obstacles = c < 0 ? "Left" : "Right";
        ObstacleDistance = a->distance;
    } else if (const auto b = castPastSelf(leftStraight, myLayerMask, &region)) {
        Obstacles = "Left";
        ObstacleDistance = b->distance;
    } else if (const auto c = castPastSelf(rightStraight, myLayerMask, &region)) {
        Obstacles = "Right";
        ObstacleDistance = c->distance;
    }
    rightSideContact();
}

void CarAI::rightSideContact() {
    if (!obj_pivotCheckCarCollisionFrontRight || !obj_pivotCheckCarCollisionRearRight) return;
    const velox::Transform& frontPivot = obj_pivotCheckCarCollisionFrontRight->transform();
    const velox::Transform& rearPivot = obj_pivotCheckCarCollisionRearRight->transform();
    // Both rays must meet a car while no decision is waiting; a ray is cast only while
    // the answer can still be yes.
    if (WaitBeforeTakingDecision != 0) return;
    // The front ray points backward and the rear ray forward, both leaning slightly right, so
    // together they cover the car's right flank. Only a car alongside meets both; one touching a
    // single corner does not. The mask -1 has all bits set, so the tag, not the layer, picks out
    // cars.
    const auto hitF = castPastSelf({frontPivot.position(), -frontPivot.forward() + 0.2f * frontPivot.right(), 0.45f}, -1);
    if (!hitF || carObjectOf(*hitF).tag() != "Car") return;
    const auto hitG = castPastSelf({rearPivot.position(), rearPivot.forward() + 0.2f * rearPivot.right(), 0.45f}, -1);
    if (!hitG || carObjectOf(*hitG).tag() != "Car") return;
    // Stored before the routine is made, since the routine takes no argument naming the other car.
    SecondCarOnRight = &carObjectOf(*hitG);
    startRoutine("Take_Decision_Because_Car_Touch_Other_Car_On_His_Right",
                 Take_Decision_Because_Car_Touch_Other_Car_On_His_Right());
}

void CarAI::steering() {
    CarController& car = *carController;
    if (!Target) {
        // Logged once per driver; otherwise the message would repeat at the physics rate.
        if (!m_warnedNoTarget) engine()->log().error("{}: no aim point \"P{}_Target_Part2\" in the scene; the car cannot steer",
                                                     object().name(), car.playerNumber);
        m_warnedNoTarget = true;
        return;
    }
    const glm::vec3 p = car.frontCapsuleCollider ? car.frontCapsuleCollider->transform().position() : car.transform().position();
    const glm::vec3 d = aimPosition() - p;
    const glm::vec3 forward = car.transform().forward();
    // `angle` has no sign, so the side to turn to comes separately from AngleDir. Both are worked
    // out before the contact test, which keeps `angle` current during a contact.
    angle = flatAngle(d, forward);
    const float side = AngleDir(forward, d, car.transform().up());

    // During a contact the buttons and the turn rate keep their last values.
    if (b_contactWithOtherCar) return;

    auto pressRight = [&] { car.b_btn_Right = true; car.b_btn_Left = false; };
    auto pressLeft = [&] { car.b_btn_Left = true; car.b_btn_Right = false; };
    float k;
    if (b_DisableRotation) {
        // Backing up swaps the sides: an obstacle on the right presses right here but left when
        // driving forward. With no obstacle the car backs up with left pressed.
        if (Obstacles == "Right") pressRight();
        else pressLeft();
        k = 2;
    } else {
        // The turn grows with the error: 30 degrees off gives 2, 7.5 degrees gives 0.5.
        k = angle / 15;
        if (Obstacles == "Null") {
            // Within 2 degrees both buttons are released, so the car does not twitch from side to
            // side around the aim.
            if (side == 1 && angle > 2) pressRight();
            else if (side == -1 && angle > 2) pressLeft();
            else car.b_btn_Left = car.b_btn_Right = false;
        } else if (Obstacles == "Left") {
            pressRight();
        } else {
            pressLeft();
        }
    }

    float j;
    if (Obstacles == "Null") {
        // Normal steering fades back in after an obstacle: from 0 at 0.5 per second, full strength
        // returns after 2 seconds.
        smoothAvoid = stepToward(smoothAvoid, 1, 0.5f * clock().fixedDeltaTime());
        j = smoothAvoid;
    } else {
        smoothAvoid = 0;
        // The curve is read by closeness: a hit at a quarter of raycastLength reads it at 0.75,
        // one at the full length at 0. raycastLength must not be zero.
        j = curveOvaidObstacle.evaluate(1 - ObstacleDistance / raycastLength);
        // Replaces the factor chosen above, even the one for backing up. 9 is what an aim error of
        // 135 degrees would give.
        k = 9;
    }
    // For an aim error of 30 degrees with the fade half done, the factors are 2 and 0.5, so the
    // base rotation plus its random offset passes through unchanged.
    car.eulerAngleVelocity.y = (offsetRandomEulerAngle + static_cast<float>(CarAIEulerRotation)) * k * j;
}

glm::vec3 CarAI::aimPosition() const {
    // Needs a Target; steering has returned before this call when there is none.
    const velox::Transform& aim = Target->transform();
    if (aimAhead <= 0) return aim.position();
    // Further up the track path, keeping the aim point's sideways offset from its marker.
    const CarPathFollow* tracker = carController->carPathFollow;
    if (tracker && tracker->Track && tracker->target && tracker->pathExist) {
        // The offset is kept in world axes and is not turned with the path, so in a bend it still
        // points the way it does at the marker.
        const glm::vec3 offset = aim.position() - tracker->target->transform().position();
        return tracker->Track->positionAt(tracker->progressDistance + aimAhead) + offset;
    }
    // Without a usable path the aim runs straight ahead along the aim point's own forward
    // direction.
    return aim.position() + aim.forward() * aimAhead;
}

void CarAI::throttle() {
    if (b_Pause || b_contactWithOtherCar) return;
    CarController& car = *carController;
    if (CarMoveForward) {
        // Steering has already run in this step, so a change of this flag shows in the turn one
        // step later.
        b_DisableRotation = false;
        car.b_btn_Acce = true;
        car.b_btn_Break = false;
    } else {
        // Backing up: the controller turns the brake into reverse.
        b_DisableRotation = true;
        car.b_btn_Acce = false;
        car.b_btn_Break = true;
    }
}

void CarAI::stuckCheck() {
    CarController& car = *carController;
    if (b_Pause || car.raceIsFinished) return;
    const float v = car._localVelovity();
    // The routine starts only while CheckCarVelocity is clear, and the branch below acts only
    // while it is set, so one step never does both.
    if (v < kSlow && !CheckCarVelocity && !b_endBackward && !car.b_CarIsRespawning) {
        startRoutine("WaitBeforeGoBackward", WaitBeforeGoBackward());
    } else if (v >= kSlow && CheckCarVelocity) {
        // The car is moving again: the pending backing up is cancelled and the flags return to
        // forward driving, so throttle accelerates on the next step.
        stopRoutine("WaitBeforeGoBackward");
        b_DisableRotation = false;
        CarMoveForward = true;
        b_endBackward = false;
    }
}

float CarAI::AngleDir(const glm::vec3& forward, const glm::vec3& targetDir, const glm::vec3& up) {
    return CarController::AngleDir(forward, targetDir, up);
}

// A toggle, so a second call resumes. While it is set, throttle and stuckCheck return early, but
// the rays and steering carry on.
void CarAI::Pause() { b_Pause = !b_Pause; }

// Each call makes a new holder object under the car. Two drivers would write the same buttons, so
// one call per car is enough.
CarAI& CarAI::AttachAutopilot(CarController& car) {
    velox::Object& holder = car.scene()->createObject("Autopilot", &car.transform());
    CarAI& driver = holder.addComponent<CarAI>();
    // Takes over the tuning of the car's own CarAI so the autopilot drives alike; a car without
    // one gets the defaults.
    if (const CarAI* own = car.object().getComponent<CarAI>()) {
        driver.myLayerMask = own->myLayerMask;
        driver.CarAIEulerRotation = own->CarAIEulerRotation;
        driver.obj_pivotCheckCarCollisionRearRight = own->obj_pivotCheckCarCollisionRearRight;
        driver.obj_pivotCheckCarCollisionFrontRight = own->obj_pivotCheckCarCollisionFrontRight;
        driver.raycastLength = own->raycastLength;
        driver.curveOvaidObstacle = own->curveOvaidObstacle;
        driver.aimAhead = own->aimAhead;
        driver.carWaitBeforeBackwardDuration = own->carWaitBeforeBackwardDuration;
        driver.carBackwardDuration = own->carBackwardDuration;
        driver.CheckCarVelocity = own->CheckCarVelocity;
    }
    // Set after the component is added, so onStart must run later than this to see it and skip the
    // random values.
    driver.b_Autopilot = true;
    driver.allowRandomValues = false;
    return driver;
}
