// The driver's timed routines (back-up, contact pause, side by side), its random values
// and the loading of its difficulty row.

#include "vehicle/car_ai.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/collision.h"
#include "engine/prefs/preference_store.h"
#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "common/smoothing.h"
#include "vehicle/car_controller.h"
#include "vehicle/check_other_car_collision.h"
#include "vehicle/difficulty_manager.h"

using Smoothing::stepToward;

// Does nothing further for player 1, or while no DifficultyManager or controller is known; in
// those cases no random values are drawn here either.
void CarAI::initRandomValue() {
    if (velox::Object* o = find("Game_Manager"))
        if (auto* manager = o->getComponent<DifficultyManager>()) difficultyManager = manager;
    if (!difficultyManager || !carController || carController->playerNumber == 1) return;

    const int choice = GamePrefs(*engine()).getInt(PrefKeys::DifficultyChoise, 0);
    // Computer cars start at player 2, so player 2 reads column 0 and player 4 reads column 2.
    const int c = carController->playerNumber - 2;
    const auto& table = difficultyManager->difficulties;
    // A loaded table always has every row and column; one built in code may not.
    if (choice < 0 || choice >= static_cast<int>(table.size())) return;
    const DifficultyManager::_difficulties& d = table[static_cast<std::size_t>(choice)];
    // A column outside the list gives the fallback, which is the field's present value, so a short
    // list leaves that setting as it was. The upper limits offsetSpeedMax and
    // offsetRandomEulerAngleMax do not come from the table.
    const auto at = [c](const auto& list, auto fallback) {
        return c >= 0 && c < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(c)] : fallback;
    };
    carController->offsetSpeedDifficultyManager = at(d.addGlobalSpeedOffset, carController->offsetSpeedDifficultyManager);
    successRate_BestTargetPos = at(d.waypointSuccesRate, successRate_BestTargetPos);
    TargetPosMin = at(d.waypointMinTarget, TargetPosMin);
    TargetPosMax = at(d.waypointMaxTarget, TargetPosMax);
    successRate_BestOffsetSpeed = at(d.speedSuccesRate, successRate_BestOffsetSpeed);
    offsetSpeedMin = at(d.speedOffset, offsetSpeedMin);
    successRate_BestOffsetRandomEulerAngle = at(d.rotationSuccesRate, successRate_BestOffsetRandomEulerAngle);
    offsetRandomEulerAngleMin = at(d.rotationOffset, offsetRandomEulerAngleMin);

    F_RandomCarValues();
}

// Each of the three values gets its own success draw, and a second draw follows only when that one
// fails. With a rate of 70, a draw of 70 keeps the best value and 71 picks a random one.
void CarAI::F_RandomCarValues() {
    if (!allowRandomValues || !carController) return;
    velox::Random& random = engine()->random();
    // Each draw keeps the best value when a <= its success rate: a rate of 100 always does.
    if (random.range(0, 101) > successRate_BestTargetPos) {
        if (Target) Target->transform().setLocalPosition({random.range(TargetPosMin, TargetPosMax), 0, 0});
    } else if (Target) {
        Target->transform().setLocalPosition({0, 0, 0});
    }
    carController->randomSpeedOffset =
        random.range(0, 101) > successRate_BestOffsetSpeed ? random.range(offsetSpeedMin, offsetSpeedMax) : 0.f;
    offsetRandomEulerAngle = random.range(0, 101) > successRate_BestOffsetRandomEulerAngle
                                 ? random.range(offsetRandomEulerAngleMin, offsetRandomEulerAngleMax)
                                 : 0.f;
}

void CarAI::StopCo() {
    stopAllRoutines();
    // A side-by-side cut short must not leave the car with its drive force lowered, nor
    // its timer stuck above 0 (which would keep the routine from ever starting again).
    if (m_forceBeforeSideBySide && carController) carController->Force = *m_forceBeforeSideBySide;
    // Forgetting the saved force keeps a later StopCo from writing an old value over a newer
    // Force.
    m_forceBeforeSideBySide.reset();
    WaitBeforeTakingDecision = 0;
    b_contactWithOtherCar = false;
}

void CarAI::onCollision(const velox::Collision& collision) {
    if (!carController || b_contactWithOtherCar) return;
    if (glm::length(collision.relativeVelocity) <= 1.5f) return;
    velox::Object& other = collision.object();
    if (other.tag() != "Car") return;
    // Only a player's car makes the driver back off: computer cars race each other.
    if (const CarAI* otherAI = other.getComponent<CarAI>(); otherAI && otherAI->isActiveAndEnabled()) return;
    // Set before the routine starts, so further contacts are ignored until WaitAfterContact or
    // StopCo clears it.
    b_contactWithOtherCar = true;
    carController->b_btn_Acce = false;
    carController->b_btn_Break = false;
    // Holds the speed of the knock only until the routine replaces it with a duration.
    impact = glm::length(collision.relativeVelocity);
    startRoutine("WaitAfterContact", WaitAfterContact());
}

velox::Routine CarAI::WaitAfterContact() {
    float timer = 0;
    // From here on impact is the length of the pause in seconds: a knock at 3 gives 0.5, one at 8
    // gives 1.
    impact = impact > 5 ? 1.f : 0.5f;
    while (timer < impact) {
        if (!b_Pause) timer = stepToward(timer, 1, clock().deltaTime());
        co_await velox::nextFrame();
    }
    b_contactWithOtherCar = false;
}

// Needs a non-null carController. b_endBackward stays true while the routine runs and is cleared
// on each way out.
velox::Routine CarAI::WaitBeforeGoBackward() {
    CarController& car = *carController;
    float timer = 0;
    b_endBackward = true;
    while (timer < carWaitBeforeBackwardDuration) {
        if (!b_Pause) timer = stepToward(timer, carWaitBeforeBackwardDuration, clock().deltaTime());
        co_await velox::nextFrame();
    }
    // Each back-up adds one to the count, so three back-ups without recovery in between make the
    // fourth wait end in a respawn. This test comes before the speed test.
    if (HowManyTimeCarCantMove == 3) {
        engine()->log().info("Car need to be respawn");
        car.RespawnTheCar();
        CarMoveForward = true;
        HowManyTimeCarCantMove = 0;
        b_DisableRotation = false;
        b_endBackward = false;
        co_return;
    }
    // The speed is signed, so a car rolling backward at -1 still counts as stuck. A car that got
    // away by itself starts again from a count of 0.
    if (car._localVelovity() >= kSlow) {
        HowManyTimeCarCantMove = 0;
        b_DisableRotation = false;
        CarMoveForward = true;
        b_endBackward = false;
        co_return;
    }
    engine()->log().info("Car need to go Backward");
    ++HowManyTimeCarCantMove;
    timer = 0;
    CarMoveForward = false;
    while (timer < carBackwardDuration) {
        if (!b_Pause) timer = stepToward(timer, carBackwardDuration, clock().deltaTime());
        co_await velox::nextFrame();
    }
    // The count is kept here, so getting stuck again carries on toward the respawn.
    b_DisableRotation = false;
    CarMoveForward = true;
    b_endBackward = false;
}

// One timer runs through both phases: from 0 to 1 the driver only waits, from 1 to 4 the cars are
// spread apart and this one slows. It needs a non-null carController; without a
// CheckOtherCarCollision on the second car, only this car changes its line.
velox::Routine CarAI::Take_Decision_Because_Car_Touch_Other_Car_On_His_Right() {
    CarController& car = *carController;
    CheckOtherCarCollision* other = SecondCarOnRight ? SecondCarOnRight->getComponent<CheckOtherCarCollision>() : nullptr;
    WaitBeforeTakingDecision = 0;
    while (WaitBeforeTakingDecision < 1) {
        if (!b_Pause) WaitBeforeTakingDecision = stepToward(WaitBeforeTakingDecision, 1, clock().deltaTime());
        co_await velox::nextFrame();
    }
    // The two cars spread apart: this one to the left, the other to the right.
    if (allowRandomValues) {
        if (Target) Target->transform().setLocalPosition({-0.15f, 0, 0});
        if (other) other->ChangeCarTargetPosition(0.15f);
    }
    const float f0 = car.Force;
    // Kept in a member as well as in f0, because StopCo cannot reach the local of a routine it has
    // stopped.
    m_forceBeforeSideBySide = f0;
    while (WaitBeforeTakingDecision < 4) {
        if (!b_Pause) {
            WaitBeforeTakingDecision = stepToward(WaitBeforeTakingDecision, 4, clock().deltaTime());
            // The force falls by 80 per second down to 80 below its start, so 500 becomes 420
            // after about one second and stays there for the remaining two.
            car.Force = stepToward(car.Force, f0 - 80, 80 * clock().deltaTime());
        }
        co_await velox::nextFrame();
    }
    car.Force = f0;
    m_forceBeforeSideBySide.reset();
    if (allowRandomValues) {
        // Both cars return to the centre line, not to a random offset drawn earlier.
        if (Target) Target->transform().setLocalPosition({0, 0, 0});
        if (other) other->ChangeCarTargetPosition(0);
    }
    WaitBeforeTakingDecision = 0;
}
