/*
 * Checks that loading a scene whose LapCounter has a `lapNumber` of 0 or -1 returns an error
 * naming the file, the JSON path of the field and the refused value.
 */
#include "engine/data/data_fixture.h"

#include "app/register_game.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

using RaceFieldRanges = ContentFixture;

// Race values that make no sense are refused where the designer wrote them.
TEST_F(RaceFieldRanges, ALapCountBelowOneIsALoadingError) {
    // The game's component types are registered before the load, since the scene names LapCounter
    // by type.
    registerGameTypes(world.engine.types());
    for (const char* laps : {"0", "-1"}) {
        write("scenes/track.json", std::string(R"({ "objects": [ { "name": "StartLine_lapCounter", "components": [
            { "type": "LapCounter", "lapNumber": )") + laps + " } ] } ] }");
        const std::string error = world.engine.scenes().loadFileNow("scenes/track.json", "Track");
        EXPECT_NE(error.find(std::string("scenes/track.json: /objects/0/components/0/lapNumber: must be at least 1, got ") + laps),
                  std::string::npos)
            << error;
    }
}

} // namespace
} // namespace velox::test
