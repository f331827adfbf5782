#include "race/pause_manager.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/render/particle_emitter.h"
#include "race/cam_follow.h"
#include "race/countdown.h"
#include "race/lap_counter.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

void PauseManager::describe(velox::Describe& d) { d.operation("PauseGame", &PauseManager::PauseGame); }

void PauseManager::PauseGame() {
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
}
