// `velox bench handling` through the real binary: a designer runs it with no display
// and reads the table.

#include "e2e/run_process.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// Starts the bench command as a separate process with the display variables passed for removal,
// then judges it by exit code and printed text alone. One case names a known car, the other a name
// the command must refuse.
TEST(HandlingBenchCommand, PrintsAHeaderAndOneRowForTheChosenCarWithoutADisplay) {
    const ProcessResult r = runProcess({VELOX_TEST_BINARY, "bench", "handling", "--car", "comet"},
                                       {"DISPLAY", "WAYLAND_DISPLAY"}, {kNoDriverLeakReports});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("top m/s"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Velox_Comet"), std::string::npos) << r.output;
    // Bison stands in for the unchosen cars: its row would appear if the --car filter were
    // ignored.
    EXPECT_EQ(r.output.find("Velox_Bison"), std::string::npos) << "only the chosen car";
    EXPECT_EQ(r.output.find("FLIPPED"), std::string::npos);
}

TEST(HandlingBenchCommand, AnUnknownCarIsABadArgument) {
    const ProcessResult r = runProcess({VELOX_TEST_BINARY, "bench", "handling", "--car", "tractor"},
                                       {"DISPLAY", "WAYLAND_DISPLAY"}, {kNoDriverLeakReports});
    // Exactly 2, so another kind of failure doesn't pass as a bad argument.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("no car named 'tractor'"), std::string::npos) << r.output;
}

} // namespace
} // namespace velox::test
