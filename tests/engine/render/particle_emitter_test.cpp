/*
 * Drives a particle emitter through its life in a test world: playing, pausing, stopping, bursting
 * and running out by itself. Time passes only through `runFor`, so counts and positions can be
 * compared before and after a known stretch of simulated seconds. The expected numbers rest on the
 * emitter's default settings unless a test sets its own, so changing those defaults means working
 * these figures out again.
 */
#include "engine/render/particle_emitter.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox {
namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    // The emitter is made inside `world`, which therefore has to be declared, and so built, before
    // the pointer.
    ParticleEmitterTest() : emitter(&world.create("Puff").addComponent<ParticleEmitter>()) {}
    test::TestWorld world;
    ParticleEmitter* emitter;
};

TEST_F(ParticleEmitterTest, PlayPauseStopAndIsPlaying) {
    EXPECT_FALSE(emitter->isPlaying());
    emitter->play();
    EXPECT_TRUE(emitter->isPlaying());
    world.runFor(0.5);
    const auto count = emitter->particles().size();
    // 0.5 s at 30 a second makes 15; the margin of one allows for where a birth falls between two
    // steps.
    EXPECT_NEAR(static_cast<double>(count), 15, 1); // 30 a second
    // A copy, not a reference: it has to keep the old position for the comparison after the pause.
    const glm::vec3 where = emitter->particles().front().position;

    emitter->pause();
    EXPECT_FALSE(emitter->isPlaying());
    EXPECT_TRUE(emitter->isPaused());
    world.runFor(0.5);
    EXPECT_EQ(emitter->particles().size(), count); // frozen: nothing born, nothing moves
    EXPECT_EQ(emitter->particles().front().position, where);

    emitter->play(); // continues rather than starting over
    world.runFor(0.2);
    EXPECT_GT(emitter->particles().size(), count);

    emitter->stop();
    EXPECT_TRUE(emitter->isStopped());
    EXPECT_TRUE(emitter->particles().empty());
    world.runFor(0.5);
    EXPECT_TRUE(emitter->particles().empty());
}

TEST_F(ParticleEmitterTest, AOneOffEffectStopsByItselfOnceItsParticlesAreGone) {
    emitter->play();
    world.runFor(1.2); // emits for its 1 s duration
    // At 1.2 s the emitting is over, but particles already born are still alive, and the effect
    // counts as playing until they are gone.
    EXPECT_TRUE(emitter->isPlaying());
    const auto count = emitter->particles().size();
    EXPECT_NEAR(static_cast<double>(count), 30, 10);
    world.runFor(2);
    EXPECT_TRUE(emitter->particles().empty());
    EXPECT_FALSE(emitter->isPlaying());
    emitter->play(); // and can be played again
    world.runFor(0.2);
    EXPECT_FALSE(emitter->particles().empty());
}

TEST_F(ParticleEmitterTest, ParticlesRiseFromTheObjectAndGrowAndFade) {
    emitter->object().transform().setPosition({3, 1, 2});
    // Emits without `play()`: the particles appear at once, exactly at the object's position, and
    // still age and move in the steps that follow.
    emitter->emit(20);
    ASSERT_EQ(emitter->particles().size(), 20u);
    for (const auto& p : emitter->particles()) EXPECT_EQ(p.position, glm::vec3(3, 1, 2));
    world.runFor(0.4);
    for (const auto& p : emitter->particles()) {
        EXPECT_GT(p.position.y, 1.f);
        EXPECT_GT(emitter->sizeOf(p), 0.6f);
        EXPECT_LT(emitter->colourOf(p).a, 0.8f);
    }
}

TEST_F(ParticleEmitterTest, APuffBurstsOutAtOnceAndSlowsAsItSpreads) {
    emitter->setBurst(24);
    emitter->setDrag(3);
    emitter->play();
    // No step has run yet, so the burst has to come from `play()` itself.
    EXPECT_EQ(emitter->particles().size(), 24u);
    const float firstSpeed = glm::length(emitter->particles().front().velocity);
    world.runFor(0.5);
    // Drag 3 over 0.5 s leaves about e^-1.5, or 0.22, of the speed; the 0.3 bound leaves some
    // room.
    EXPECT_LT(glm::length(emitter->particles().front().velocity), firstSpeed * 0.3f); // e^-1.5 of it, less gravity-free
    emitter->pause();
    emitter->play(); // resuming is not a new burst
    // The burst of 24 plus about 15 born in 0.5 s gives 39, just under the limit of 40; a second
    // burst would bring it to 63.
    EXPECT_LT(emitter->particles().size(), 24u + 16u);
}

TEST_F(ParticleEmitterTest, TheSameSeedGivesTheSameCloud) {
    test::TestWorld other;
    auto& twin = other.create("Puff").addComponent<ParticleEmitter>();
    emitter->play();
    twin.play();
    world.runFor(0.5);
    other.runFor(0.5);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the twin's
    // size.
    ASSERT_EQ(emitter->particles().size(), twin.particles().size());
    for (std::size_t i = 0; i < twin.particles().size(); ++i)
        EXPECT_EQ(emitter->particles()[i].position, twin.particles()[i].position);
}

} // namespace
} // namespace velox
