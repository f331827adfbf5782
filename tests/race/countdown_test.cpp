/*
 * Runs a countdown inside a real race and reads its label, its sound and the hold on the cars at
 * chosen moments. SetUp fills in the texts and clips before starting the race, because the start
 * arms the countdown. Most tests then note the clock in armedAt and use at() to step up to a time
 * after it, looking one frame before or after a change. The stalled-frame test steps by itself and
 * records each new text instead.
 */
#include "race/race_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

/// A one-player Arcade race whose countdown shows 3, 2, 1, GO! with a beep per step
/// (the third step silent), read every frame.
class CountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        Object& label = f.track->createObject("Txt_Countdown");
        text = &label.addComponent<Text>();
        f.countdown->txt_Countdown = text;
        f.countdown->list_Txt = {"3", "2", "1", "GO!"};
        beep = AudioClip::fromPcm(8000, std::vector<std::int16_t>(8000 * 3, 1000)); // 3 s, longer than a step
        f.countdown->list_Audio = {beep, beep, nullptr, beep};
        f.countdown->object().addComponent<AudioSource>();
        f.choose("Arcade", 1, {0, 0, 0, 0});
        f.start();
        ASSERT_TRUE(f.countdown->b_ActivateCountdown) << "the race manager arms it";
    }
    // Empty slots are skipped, and one released car is enough to make this false.
    bool carsHeld() const {
        for (CarController* c : f.manager->list_Cars)
            if (c && !c->b_CountdownActivate) return false;
        return true;
    }
    /// Runs until `seconds` after arming (frames of 20 ms) and returns the label.
    std::string at(double seconds) {
        while (f.world.engine.clock().time() < armedAt + seconds - 1e-6) f.world.stepFrames(1);
        // A time already reached runs no frame and returns the current text, so calls within a
        // test must go forward in time.
        return text->text;
    }

    RaceFixture f;
    Text* text = nullptr;
    std::shared_ptr<AudioClip> beep;
    // Set by each test that uses at(), before its first call. Pausing does not shift it, so later
    // times include the paused stretch.
    double armedAt = 0;
};

TEST_F(CountdownTest, OneTextPerSecondAndTheCarsGoWithTheLast) {
    armedAt = f.world.engine.clock().time();
    EXPECT_TRUE(carsHeld());
    EXPECT_EQ(at(0.02), "3");
    EXPECT_EQ(at(0.98), "3");
    EXPECT_EQ(at(1.02), "2");
    EXPECT_EQ(at(2.02), "1");
    EXPECT_TRUE(carsHeld());
    EXPECT_FALSE(f.lapCounter->startTimer);
    EXPECT_EQ(at(2.98), "1");
    EXPECT_EQ(at(3.02), "GO!");
    EXPECT_FALSE(carsHeld()) << "released with the last text";
    EXPECT_TRUE(f.lapCounter->startTimer);
    EXPECT_EQ(at(4.02), "") << "cleared a second later";
    EXPECT_LT(f.countdown->Timer, 0.f);
}

TEST_F(CountdownTest, PauseFreezesTextTimerAndSound) {
    armedAt = f.world.engine.clock().time();
    EXPECT_EQ(at(1.5), "2");
    AudioSource* source = f.countdown->_audio;
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    // Pause is a toggle; the second call below resumes both the timer and the sound.
    f.countdown->Pause();
    const float timer = f.countdown->Timer;
    const double soundAt = source->time();
    EXPECT_EQ(at(5), "2") << "nothing moves while paused";
    EXPECT_FLOAT_EQ(f.countdown->Timer, timer);
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), soundAt, 1e-9);
    f.countdown->Pause();
    EXPECT_FALSE(source->isPaused());
    // 2.5 s were left when it paused, so "1" comes half a second after resuming.
    EXPECT_EQ(at(5.52), "1");
    EXPECT_TRUE(carsHeld());
    // Resumed at 5 with 2.5 s left: "1" is due at 5.5 and "GO!" a second later at 6.5, each read
    // one frame after.
    EXPECT_EQ(at(6.52), "GO!");
    EXPECT_FALSE(carsHeld());
}

TEST_F(CountdownTest, ASilentStepStillShowsItsTextAndTheRaceStarts) {
    armedAt = f.world.engine.clock().time();
    EXPECT_EQ(at(1.02), "2");
    // The 3 s clip begun with "2" would still be sounding at 2.02 and hide whether the silent step
    // started one.
    f.countdown->_audio->stop();
    EXPECT_EQ(at(2.02), "1");
    EXPECT_FALSE(f.countdown->_audio->isPlaying()) << "the empty entry plays nothing";
    EXPECT_EQ(at(3.02), "GO!");
    EXPECT_TRUE(f.countdown->_audio->isPlaying());
    EXPECT_FALSE(carsHeld());
}

TEST_F(CountdownTest, WithoutItsLabelItNeverReleasesTheCars) {
    // Only the countdown loses the label; at() still reads it through the fixture's own pointer.
    // Five seconds is well past the release at 3.
    f.countdown->txt_Countdown = nullptr;
    armedAt = f.world.engine.clock().time();
    at(5);
    EXPECT_TRUE(carsHeld());
}

TEST_F(CountdownTest, FramesThatStallTwoSecondsStillShowEveryTextAndReleaseTheCars) {
    // Each frame of the process lasts two seconds; the frame clamp keeps every step.
    std::vector<std::string> shown;
    // The limit of 100 frames ends the loop even if the timer stops falling, so a stuck countdown
    // fails the checks instead of hanging.
    for (int i = 0; i < 100 && f.countdown->Timer > 0; ++i) {
        f.world.stepFrames(1, 2.0);
        // Records a text only when it changes, so the number of frames each one lasts does not
        // matter but a skipped one shows.
        if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!", ""}));
    EXPECT_FALSE(carsHeld());
    EXPECT_TRUE(f.lapCounter->startTimer);
}

} // namespace
} // namespace velox::test
