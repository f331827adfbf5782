#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/scene.h"
#include "frontend/ad_calls.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

TEST(AdCalls, FirstCallerSurvivesLoadsAndASecondOneGoes) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    Object& first = world.create("AdCalls");
    auto& ads = first.addComponent<AdCalls>();
    world.stepFrames(1);
    EXPECT_EQ(AdCalls::instance, &ads);

    Object& second = world.create("AdCalls_2");
    second.addComponent<AdCalls>();
    world.stepFrames(2);
    EXPECT_EQ(AdCalls::instance, &ads);
    EXPECT_EQ(world.engine.find("AdCalls_2"), nullptr);

    // A new scene replaces the old one whole; the advert caller stays.
    world.engine.scenes().setActive(std::make_unique<Scene>(world.engine, "Next"));
    world.stepFrames(1);
    EXPECT_EQ(world.engine.find("AdCalls"), &first);
    EXPECT_EQ(AdCalls::instance, &ads);
}

} // namespace
} // namespace velox::test
