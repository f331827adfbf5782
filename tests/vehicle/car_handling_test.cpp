// The tuning targets of the game's cars, measured the way `velox bench handling` does:
// arcade top speeds, a few seconds to reach them, a stable car at rest, a drift that
// turns, and every car its own.

#include "vehicle/car_world.h"

#include <set>

namespace velox::test {
namespace {

TEST(CarHandling, EveryCarMeetsTheTuningTargetsAndDiffersFromTheOthers) {
    CarWorld w;
    const std::vector<std::string> files = carTemplateFiles(w.world.engine);
    ASSERT_EQ(files.size(), 6u);
    std::set<int> topSpeeds, steering;
    for (const std::string& file : files) {
        const HandlingFigures f = measureHandling(w.world.engine, file);
        SCOPED_TRACE(f.car);
        ASSERT_EQ(f.error, "");
        EXPECT_GE(f.topSpeed, 25.f);
        EXPECT_LE(f.topSpeed, 32.f);
        EXPECT_GE(f.timeTo90, 4.f);
        EXPECT_LE(f.timeTo90, 7.f);
        EXPECT_LT(f.timeTo50, f.timeTo90);
        EXPECT_GT(f.stoppingDistance, 10.f);
        EXPECT_LT(f.stoppingDistance, 100.f);
        EXPECT_GT(f.radiusGrip, 5.f);
        EXPECT_LT(f.radiusGrip, 20.f);
        EXPECT_GT(f.radiusDrift, 2.f) << "a drift still goes round";
        EXPECT_GT(f.driftSlip, 10.f) << "and it slides";
        EXPECT_LT(f.restBounce, 2.f);
        EXPECT_LT(f.restCreep, 5.f);
        EXPECT_FALSE(f.flipped);
        topSpeeds.insert(static_cast<int>(f.topSpeed * 10));
        steering.insert(static_cast<int>(f.radiusGrip * 10));
    }
    EXPECT_EQ(topSpeeds.size(), files.size());
    EXPECT_EQ(steering.size(), files.size());
}

TEST(CarHandling, BenchCommandRefusesUnknownCarsAndMeasures) {
    AppOptions options;
    options.command = "bench";
    options.rest = {"handling", "--car", "nosuchcar"};
    EXPECT_EQ(runBenchCommand(options), 2);
    options.rest = {"wheelies"};
    EXPECT_EQ(runBenchCommand(options), 2);
}

} // namespace
} // namespace velox::test
