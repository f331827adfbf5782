/*
 * Flips the race between paused and running by finding its moving parts through tags and object
 * names and switching them one by one. No paused flag is kept here: each part toggles from its own
 * state, so the parts must agree before a call if they are to agree after it.
 */
#include "race/pause_manager.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_emitter.h"
#include "race/cam_follow.h"
#include "race/countdown.h"
#include "race/lap_counter.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

void PauseManager::describe(velox::Describe& d) { d.operation("PauseGame", &PauseManager::PauseGame); }

namespace {

// Null when no tagged car belongs to player 1; PauseGame then logs nothing but still flips the
// rest.
CarController* playerOne(velox::Scene& scene) {
    for (velox::Object* car : scene.findAll("Car"))
        if (auto* controller = car->getComponent<CarController>(); controller && controller->playerNumber == 1)
            return controller;
    return nullptr;
}

float speedOf(const CarController& car) {
    const auto* body = car.object().getComponent<velox::Rigidbody>();
    return body ? body->speed() : 0.f;
}

} // namespace

void PauseManager::PauseGame() {
    // One line each way in the log: what a bug report about a pause needs.
    CarController* p1 = playerOne(*scene());
    // Tested before the cars are flipped: b_Pause still holds the old state, and the speed is the
    // one the car takes into the pause.
    if (p1 && !p1->b_Pause) engine()->log().info("Pause : race paused, player 1 at {:.3f} m/s", speedOf(*p1));

    if (velox::Object* gm = find("Game_Manager"))
        if (auto* countdown = gm->getComponent<Countdown>()) countdown->Pause();

    for (velox::Object* car : scene()->findAll("Car")) {
        if (auto* controller = car->getComponent<CarController>()) controller->Pause();
        if (auto* ai = car->getComponent<CarAI>()) ai->Pause();
    }

    for (velox::Object* camera : scene()->findAll("CarCamera"))
        if (auto* follow = camera->getComponent<Cam_Follow>()) follow->Pause();

    for (velox::Object* effect : scene()->findAll("ParticleSystem")) {
        auto* particles = effect->getComponent<velox::ParticleEmitter>();
        if (!particles) continue;
        if (particles->isPlaying()) particles->pause();
        else particles->play();
    }

    if (velox::Object* startLine = find("StartLine_lapCounter"))
        if (auto* lapCounter = startLine->getComponent<LapCounter>()) lapCounter->b_Pause = !lapCounter->b_Pause;

    // The cars have been flipped by now, so a cleared b_Pause means that this call resumed the
    // race.
    if (p1 && !p1->b_Pause) engine()->log().info("Pause : race resumed, player 1 at {:.3f} m/s", speedOf(*p1));
}
