// Pausing a real race on the first track: every moving part holds still while paused
// and carries on exactly where it stopped.

#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/text.h"
#include "race/cam_follow.h"
#include "race/countdown.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "race/pause_manager.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <vector>

namespace velox::test {
namespace {

/// One player against three computer cars on the first track, with two tagged particle
/// effects (one playing, one stopped).
struct PausedRace {
    // The mode and player count are stored before the track loads, so they are in place when its
    // objects start. The effects are created and tagged before the first frame, and the game
    // manager is looked up only after it.
    PausedRace() {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
        prefs->setString(PrefKeys::Which_GameMode, "Arcade");
        prefs->setInt(PrefKeys::HowManyPlayers, 1);
        // Loading returns an error text, and an empty one means success.
        EXPECT_EQ(world.engine.scenes().loadFileNow("scenes/tracks/track_01.json"), "");
        for (ParticleEmitter** e : {&playing, &stopped}) {
            Object& o = world.scene().createObject("Smoke");
            o.setTag("ParticleSystem");
            *e = &o.addComponent<ParticleEmitter>();
        }
        world.stepFrames(1);
        gm = Game_Manager::instance;
        pause = world.scene().find("PauseManager")->getComponent<PauseManager>();
    }
    CarController& player() { return *gm->list_Cars[0]; }
    Cam_Follow& camera() { return *gm->cam_P1; }

    /// Every pause switch of the race, in one list.
    std::vector<bool> switches() {
        std::vector<bool> s{gm->countdown->b_Pause, gm->lapcounter->b_Pause, camera().b_Pause};
        for (CarController* car : gm->list_Cars) {
            s.push_back(car->b_Pause);
            s.push_back(car->object().getComponent<CarAI>()->b_Pause);
        }
        s.push_back(playing->isPlaying());
        s.push_back(stopped->isPlaying());
        return s;
    }

    TestWorld world;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
    Game_Manager* gm = nullptr;
    PauseManager* pause = nullptr;
    ParticleEmitter* playing = nullptr;
    ParticleEmitter* stopped = nullptr;
};

TEST(PauseManager, PausingTwiceLeavesEveryPartAsItWas) {
    PausedRace r;
    // Started before the snapshot, so that the two effects begin in opposite states.
    r.playing->play();
    const std::vector<bool> before = r.switches();
    // PauseGame is a toggle: the same call pauses and resumes, so each switch must differ after
    // the first call and match the snapshot after the second.
    r.pause->PauseGame();
    std::vector<bool> flipped = r.switches();
    ASSERT_EQ(flipped.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NE(flipped[i], before[i]) << "switch " << i;
    // The particle effects swap: the playing one pauses, the stopped one starts.
    EXPECT_TRUE(r.playing->isPaused());
    EXPECT_TRUE(r.stopped->isPlaying());
    r.pause->PauseGame();
    EXPECT_EQ(r.switches(), before);
    EXPECT_TRUE(r.playing->isPlaying());
    EXPECT_TRUE(r.stopped->isPaused()) << "the effect started by the pause is paused on resume";
}

TEST(PauseManager, PausingDuringTheCountdownResumesFromTheSameRemainingTime) {
    PausedRace r;
    r.world.runFor(1.06); // just after the second beep began
    Countdown& countdown = *r.gm->countdown;
    const float left = countdown.Timer;
    const std::string text = countdown.txt_Countdown->text;
    // More than a second must be left, because the cars go when the last second begins and the
    // waits below are measured from that point.
    ASSERT_GT(left, 1.f);
    ASSERT_TRUE(countdown._audio && countdown._audio->isPlaying());
    const double soundAt = countdown._audio->time();
    r.pause->PauseGame();
    // Longer than the whole countdown, so a timer that kept running could not go unnoticed. The
    // comparisons are exact because nothing may touch these values while paused.
    r.world.runFor(5);
    EXPECT_EQ(countdown.Timer, left);
    EXPECT_EQ(countdown.txt_Countdown->text, text);
    EXPECT_TRUE(countdown._audio->isPaused());
    EXPECT_EQ(countdown._audio->time(), soundAt);
    EXPECT_TRUE(r.player().b_CountdownActivate) << "the cars are still held";
    r.pause->PauseGame();
    EXPECT_FALSE(countdown._audio->isPaused());
    // The rest of the countdown takes exactly the time it had left (the cars go when
    // the last second begins).
    r.world.runFor(left - 1 - 0.05);
    EXPECT_TRUE(r.player().b_CountdownActivate);
    r.world.runFor(0.1);
    EXPECT_FALSE(r.player().b_CountdownActivate);
}

TEST(PauseManager, CarsAndCamerasHoldStillAndTheCarsKeepTheirSpeed) {
    PausedRace r;
    // Binds the first player's accelerator to the key that is queued below.
    r.prefs->setString("PP_1_Desktop_Acceleration", "UpArrow");
    r.world.runFor(3.1); // countdown over
    r.input->queueKey(Key::UpArrow, true);
    r.world.runFor(3);
    Rigidbody* body = r.player().object().getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    const glm::vec3 velocity = body->velocity();
    // Without real speed the checks for standing still would pass for a parked car and prove
    // nothing.
    ASSERT_GT(glm::length(velocity), 5.f) << "the player's car is under way";
    const glm::vec3 carAt = r.player().transform().position();
    const glm::vec3 cameraAt = r.camera().transform().position();
    const float raceTime = r.gm->lapcounter->Timer;
    ASSERT_GT(raceTime, 2.f);
    ASSERT_NE(r.gm->lapcounter->Txt_Timer, nullptr);
    const std::string timerText = r.gm->lapcounter->Txt_Timer->text;
    r.pause->PauseGame();
    // Holding the key also shows that input can't move a paused car.
    r.world.runFor(2); // the accelerator stays down all along
    EXPECT_EQ(r.player().transform().position(), carAt);
    EXPECT_EQ(r.camera().transform().position(), cameraAt);
    EXPECT_EQ(r.gm->lapcounter->Timer, raceTime) << "the race timer stands";
    EXPECT_EQ(r.gm->lapcounter->Txt_Timer->text, timerText);
    // The car keeps its velocity here during the pause, to be given back to the body on resume.
    EXPECT_EQ(r.player().tmpVelocity, velocity);
    r.pause->PauseGame();
    // Checked before another frame runs, so the velocity must be restored within the PauseGame
    // call itself, not by a later physics step.
    EXPECT_EQ(body->velocity(), velocity) << "resumes at exactly the speed it had";
    // Two frames are enough to show that car, camera and race timer all move on again.
    r.world.stepFrames(2);
    EXPECT_GT(glm::distance(r.player().transform().position(), carAt), 0.2f);
    EXPECT_NE(r.camera().transform().position(), cameraAt);
    EXPECT_GT(r.gm->lapcounter->Timer, raceTime);
}

} // namespace
} // namespace velox::test
