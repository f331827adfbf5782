/*
 * Checks an audio source against the voices that a silent backend keeps in memory, so no sound
 * device is needed. The fixture tests follow one path: call the source, step or run the world,
 * then compare the source's own state with the backend's voices. That step matters for play, stop,
 * gain and pitch, which are read from the voices after at least one frame, while master volume is
 * read back straight after it is set. A closing test has no audio service and shows that play
 * state and listener volume hold up without one.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox {
namespace {

/// A world with the silent backend, a one-second clip and a source that holds it.
class AudioSourceTest : public ::testing::Test {
protected:
    // The order matters to the members: the backend pointer is taken from the service just
    // installed, and the source is given the clip only once the clip exists.
    AudioSourceTest() {
        audio = &world.engine.setService(AudioService::makeNull(world.engine));
        // The cast is unchecked and relies on makeNull installing a NullAudioBackend; the tests
        // need the concrete type to read its voices.
        backend = static_cast<NullAudioBackend*>(&audio->backend());
        // 1000 samples at 1000 per second last exactly one second, which the timings in the tests
        // build on.
        clip = AudioClip::fromPcm(1000, std::vector<std::int16_t>(1000, 100));
        source = &world.create("Speaker").addComponent<AudioSource>();
        source->setClip(clip);
    }
    // Looks the voice up by its current id on each call, so it follows a restart that hands out a
    // new id.
    const NullAudioBackend::Voice* mainVoice() { return backend->voice(source->mainPlayback().voice); }

    // Declared first and so destroyed last. The raw pointers below own nothing.
    test::TestWorld world;
    AudioService* audio = nullptr;
    NullAudioBackend* backend = nullptr;
    std::shared_ptr<AudioClip> clip;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseResumeStopDriveTheVoice) {
    EXPECT_FALSE(source->isPlaying());
    source->play();
    world.stepFrames(1);
    ASSERT_TRUE(source->isPlaying());
    ASSERT_NE(mainVoice(), nullptr);
    EXPECT_TRUE(mainVoice()->started);
    EXPECT_FALSE(mainVoice()->paused);

    source->pause();
    world.stepFrames(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_TRUE(mainVoice()->paused);
    // One frame of 0.02 s ran before the pause. Had the five paused frames counted too, this would
    // be 0.12.
    const double pausedAt = source->time();
    EXPECT_NEAR(pausedAt, 0.02, 1e-6); // the paused frames did not move playback on

    source->resume();
    world.stepFrames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(mainVoice()->paused);
    EXPECT_GT(source->time(), pausedAt);

    source->stop();
    world.stepFrames(1);
    EXPECT_FALSE(source->isPlaying());
    // Stopping gives the voice back instead of leaving a silent one behind.
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheStartOnAFreshVoice) {
    source->play();
    // Halfway through the clip, so the second play call meets a source that is still playing.
    world.runFor(0.5);
    const int first = source->mainPlayback().voice;
    source->play();
    world.stepFrames(1);
    EXPECT_NE(source->mainPlayback().voice, first);
    // One voice under a new id means the old one was released. The time is one frame, about 0.02
    // s, where a continued clip would be past 0.5 s.
    EXPECT_EQ(backend->voices().size(), 1u);
    EXPECT_LT(source->time(), 0.05);
}

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthDividedByPitchUnlessItLoops) {
    struct Case { float pitch; bool loop; double after; bool playing; };
    // The one-second clip lasts 1 / pitch: 1.0 s, 0.5 s at pitch 2 and 2.0 s at pitch 0.5. The
    // unlooped cases look 0.1 s before or after that end; the looped one looks after three
    // lengths.
    const Case cases[] = {
        {1.f, false, 0.9, true}, {1.f, false, 1.1, false}, {2.f, false, 0.4, true},
        {2.f, false, 0.6, false}, {0.5f, false, 1.9, true}, {1.f, true, 3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " after " << c.after);
        // The cases share one source, so the previous playback is ended before the next settings
        // go in.
        source->stop();
        source->setPitch(c.pitch);
        source->setLoop(c.loop);
        source->play();
        world.runFor(c.after);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_EQ(backend->voices().size(), c.playing ? 1u : 0u); // an ended clip frees its voice
    }
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStoppingAndVolumeAndPitchReachTheVoice) {
    source->setVolume(0.8f);
    source->setPitch(1.5f);
    source->play();
    world.stepFrames(1);
    EXPECT_FLOAT_EQ(mainVoice()->params.gain, 0.8f);
    EXPECT_FLOAT_EQ(mainVoice()->params.pitch, 1.5f);
    // Muting takes the voice's gain to 0 but leaves the stored volume alone, which is how 0.8
    // comes back on unmuting.
    source->setMute(true);
    world.stepFrames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(mainVoice()->params.gain, 0.f);
    source->setMute(false);
    world.stepFrames(1);
    EXPECT_FLOAT_EQ(mainVoice()->params.gain, 0.8f);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipAndEndsOnItsOwn) {
    auto click = AudioClip::fromPcm(1000, std::vector<std::int16_t>(200, 100)); // 0.2 s
    source->setLoop(true);
    source->play();
    source->playOneShot(click, 0.5f);
    world.stepFrames(1);
    ASSERT_EQ(backend->voices().size(), 2u);
    const int shotVoice = source->oneShots().at(0).voice;
    EXPECT_FLOAT_EQ(backend->voice(shotVoice)->params.gain, 0.5f);
    // The source loops but its one-shot must not, or the shot would never end and free its voice.
    EXPECT_FALSE(backend->voice(shotVoice)->params.loop);
    // With the first frame this makes 0.32 s, past the click's 0.2 s, so the looping clip's voice
    // is the one left.
    world.runFor(0.3);
    EXPECT_EQ(backend->voices().size(), 1u);
    EXPECT_TRUE(source->isPlaying());

    // Alone, a one-shot still counts as playing until it ends.
    source->stop();
    source->playOneShot(click);
    world.stepFrames(1);
    EXPECT_TRUE(source->isPlaying());
    world.runFor(0.3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend->voices().empty());
}

TEST_F(AudioSourceTest, PausingAlsoHoldsOneShots) {
    auto click = AudioClip::fromPcm(1000, std::vector<std::int16_t>(200, 100));
    source->playOneShot(click);
    world.stepFrames(1);
    source->pause();
    // Five times the click's length, so a one-shot that ran on through the pause would be gone by
    // now.
    world.runFor(1);
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_TRUE(backend->voice(source->oneShots()[0].voice)->paused);
    source->resume();
    world.runFor(0.3);
    EXPECT_TRUE(source->oneShots().empty());
}

TEST_F(AudioSourceTest, SpatialBlendFadesWithDistanceOnlyWhenPositional) {
    Object& ears = world.create("Camera");
    ears.addComponent<AudioListener>();
    ears.transform().setEulerAngles({0, 90, 0}); // looking along +x
    source->transform().setPosition({10, 0, 0}); // straight ahead, 10 m
    source->play();

    source->setSpatialBlend(0);
    world.stepFrames(1);
    EXPECT_FLOAT_EQ(mainVoice()->params.gain, 1.f);
    // Without spatial blend the voice sits at the listener's own position, whatever the distance.
    EXPECT_NEAR(glm::length(mainVoice()->params.position), 0.f, 1e-5f);

    source->setSpatialBlend(1);
    world.stepFrames(1);
    EXPECT_NEAR(mainVoice()->params.gain, 0.1f, 1e-4f); // min distance 1 over 10 m
    // Voice positions are relative to the listener: 10 m along world +x becomes 10 m along its
    // forward z.
    EXPECT_NEAR(mainVoice()->params.position.z, 10.f, 1e-3f); // in front of the listener
    EXPECT_NEAR(mainVoice()->params.position.x, 0.f, 1e-3f);

    source->setSpatialBlend(0.5f);
    world.stepFrames(1);
    // Halfway between the flat gain 1 and the distance gain 0.1: 0.5 * 1 + 0.5 * 0.1 = 0.55.
    EXPECT_NEAR(mainVoice()->params.gain, 0.55f, 1e-4f);
}

TEST_F(AudioSourceTest, MasterVolumeGoesThroughTheListenerToTheBackend) {
    auto& ears = world.create("Camera").addComponent<AudioListener>();
    ears.setMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.3f);
    EXPECT_FLOAT_EQ(backend->masterGain(), 0.3f);
    EXPECT_FLOAT_EQ(ears.masterVolume(), 0.3f);
    // Values above 1 are clamped, so 4 reads back as 1.
    ears.setMasterVolume(4.f);
    EXPECT_FLOAT_EQ(ears.masterVolume(), 1.f);
}

TEST_F(AudioSourceTest, ASourceThatLeavesTheGameFreesItsVoices) {
    source->play();
    source->playOneShot(clip);
    world.stepFrames(1);
    ASSERT_EQ(backend->voices().size(), 2u);
    world.scene().destroy(source->object());
    // Destruction is carried out at the end of a frame, so the voices are counted after a step.
    world.stepFrames(1);
    EXPECT_TRUE(backend->voices().empty());
}

TEST(AudioSourceWithoutService, KeepsItsPlayStateAndTheListenerItsVolume) {
    test::TestWorld world;
    // 500 samples at 1000 per second last 0.5 s: still playing after 0.3 s, ended after 0.6 s,
    // with no voice to tell the source so.
    auto clip = AudioClip::fromPcm(1000, std::vector<std::int16_t>(500, 1));
    auto& source = world.create("Speaker").addComponent<AudioSource>();
    source.setClip(clip);
    source.play();
    world.runFor(0.3);
    EXPECT_TRUE(source.isPlaying());
    world.runFor(0.3);
    EXPECT_FALSE(source.isPlaying());
    auto& ears = world.create("Camera").addComponent<AudioListener>();
    ears.setMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(ears.masterVolume(), 0.25f);
}

} // namespace
} // namespace velox
