/*
 * Checks when a behaviour's coroutines run, resume and end in relation to the frame. The sequencer
 * writes each step with the frame number it ran on, as in "begin@1", and the tests compare the
 * resulting journal. A started routine runs to its first wait inside the start call; after that it
 * moves on as the world steps. Setup uses up frame 1, so the first step in a test is frame 2.
 */
#include "support/test_world.h"

#include "engine/data/describe.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

using Journal = std::vector<std::string>;

/// Runs the sequences the tests start and writes each step into the journal with the
/// frame it ran on.
class Sequencer : public Behaviour {
    VELOX_COMPONENT(Sequencer)
public:
    Journal* journal = nullptr;

    void note(const std::string& what) { journal->push_back(what + "@" + std::to_string(clock().frameCount())); }

    Routine waitingForSeconds(double seconds) {
        note("begin");
        co_await waitSeconds(seconds);
        note("after-seconds");
    }
    Routine waitingForFrames() {
        note("begin");
        co_await nextFrame();
        note("frame-1");
        co_await nextFrame();
        note("frame-2");
    }
    Routine waitingForEndOfFrame() {
        note("begin");
        co_await endOfFrame();
        note("end-of-frame");
        co_await endOfFrame();
        note("end-of-next-frame");
    }
    // Never finishes by itself, so it ends only from outside. The name is taken by value because
    // the coroutine keeps its own copy across waits, where a reference could outlive the caller's
    // string.
    Routine forever(std::string name) {
        for (;;) {
            note(name);
            co_await nextFrame();
        }
    }
    void onFrame() override {
        if (noteFrames) note("onFrame");
    }
    // Off by default so that the journal holds routine steps alone; the ordering test turns it on.
    bool noteFrames = false;
};
void Sequencer::describe(Describe&) {}

struct RoutineTest : ::testing::Test {
    Journal journal; // outlives the world
    TestWorld world;
    Sequencer* seq = nullptr;
    void SetUp() override {
        seq = &world.create("Sequencer").addComponent<Sequencer>();
        seq->journal = &journal;
        world.stepFrames(1); // frame 1: the sequencer is running
        journal.clear();
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    seq->startRoutine("s", seq->waitingForFrames());
    // No step has been made since the start, so the entry can only come from the call itself.
    EXPECT_EQ(journal, (Journal{"begin@1"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAfterTheFrameCalls) {
    seq->noteFrames = true;
    seq->startRoutine("s", seq->waitingForFrames());
    world.stepFrames(2);
    EXPECT_EQ(journal, (Journal{"begin@1", "onFrame@2", "frame-1@2", "onFrame@3", "frame-2@3"}));
    // A routine that has run to its end no longer counts as running under its name.
    EXPECT_FALSE(seq->isRoutineRunning("s"));
}

TEST_F(RoutineTest, SecondsAreGameSeconds) {
    seq->startRoutine("s", seq->waitingForSeconds(0.1));
    world.stepFrames(4); // 0.08 s
    EXPECT_EQ(journal.size(), 1u);
    world.stepFrames(1); // 0.10 s
    // Five frames of 0.02 s make up the 0.1 s, and counting on from frame 1 that is frame 6.
    EXPECT_EQ(journal.back(), "after-seconds@6");
    // A slowed clock stretches the wait in real frames.
    journal.clear();
    // At half speed a frame adds 0.01 game seconds, so 0.1 s takes ten frames: nine are too few
    // and the tenth resumes it.
    world.engine.clock().setTimeScale(0.5f);
    seq->startRoutine("s", seq->waitingForSeconds(0.1));
    world.stepFrames(9);
    EXPECT_EQ(journal.size(), 1u);
    world.stepFrames(1);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(RoutineTest, EndOfFrameComesAfterRenderingOfTheSameFrame) {
    seq->startRoutine("s", seq->waitingForEndOfFrame());
    world.stepFrames(1);
    // Started between frames, the first end of frame is the next frame's.
    EXPECT_EQ(journal, (Journal{"begin@1", "end-of-frame@2"}));
    world.stepFrames(1);
    EXPECT_EQ(journal.back(), "end-of-next-frame@3");
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatOne) {
    seq->startRoutine("a", seq->forever("a"));
    seq->startRoutine("b", seq->forever("b"));
    seq->stopRoutine("a");
    world.stepFrames(1);
    // Both first steps ran when the routines were started, before the stop; from then on b alone
    // continues.
    EXPECT_EQ(journal, (Journal{"a@1", "b@1", "b@2"}));
    EXPECT_FALSE(seq->isRoutineRunning("a"));
    EXPECT_TRUE(seq->isRoutineRunning("b"));
}

TEST_F(RoutineTest, StopAllStopsEveryRoutine) {
    seq->startRoutine("a", seq->forever("a"));
    seq->startRoutine("b", seq->forever("b"));
    seq->stopAllRoutines();
    world.stepFrames(2);
    EXPECT_EQ(journal, (Journal{"a@1", "b@1"}));
    // The count belongs to the engine, so zero means the routines were removed, not just skipped.
    EXPECT_EQ(world.engine.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineOfADestroyedObjectNeverResumes) {
    seq->startRoutine("a", seq->forever("a"));
    world.scene().destroy(seq->object());
    world.stepFrames(3);
    // The object lives to the end of the frame after the request; never after.
    EXPECT_EQ(journal, (Journal{"a@1", "a@2"}));
    EXPECT_EQ(world.engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
    seq->startRoutine("a", seq->forever("a"));
    seq->object().setActive(false);
    world.stepFrames(2);
    // Activating the object again does not revive the routine, so the journal still ends with the
    // entry from frame 1.
    seq->object().setActive(true);
    world.stepFrames(1);
    EXPECT_EQ(journal, (Journal{"a@1"}));
}

} // namespace
} // namespace velox::test
