#include "vehicle/car_ai.h"

#include "engine/data/describe.h"
#include "vehicle/car_controller.h"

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
    d.field("ObstacleDistance", &CarAI::ObstacleDistance);
    d.field("raycastLength", &CarAI::raycastLength);
    d.field("curveOvaidObstacle", &CarAI::curveOvaidObstacle);
    d.operation("Pause", &CarAI::Pause);
}

void CarAI::Pause() { b_Pause = !b_Pause; }
