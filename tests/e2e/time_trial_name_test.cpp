// `velox race --headless --mode TimeTrial --name NAME`: the name goes onto the track's
// leaderboard exactly as a player's would, or is refused before the race.

#include "e2e/run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace velox::test {
namespace {

// Races one autopiloted lap with a fixed seed, keeping the store in the caller's directory so that
// successive calls can build on it. The extra arguments go last. Stderr is kept apart so that
// r.output can be parsed as JSON and the refusal text looked up in r.errors.
ProcessResult timeTrial(const ScratchDir& data, std::vector<std::string> extra) {
    std::vector<std::string> argv{VELOX_TEST_BINARY, "race",          "--headless", "--mode", "TimeTrial", "--autopilot",
                                  "--laps",          "1",             "--seed",     "3",      "--data-dir",
                                  data.path().string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return runProcess(argv, {}, {}, StderrTo::Apart);
}

nlohmann::json storeOf(const ScratchDir& data) {
    std::ifstream in(data.path() / "prefs.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which fails the
    // caller's is_object() check instead of throwing.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(TimeTrialName, LeavesOneEntryInTheStoredFormWithTheReportedTime) {
    ScratchDir data("velox-name");
    const ProcessResult r = timeTrial(data, {"--name", "ABC", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.errors << r.output;
    const auto result = nlohmann::json::parse(r.output, nullptr, false);
    ASSERT_TRUE(result.is_object()) << r.output;
    const double seconds = result["cars"][0]["time"].get<double>();
    ASSERT_GT(seconds, 10.0);
    const auto store = storeOf(data);
    ASSERT_TRUE(store.is_object());
    const long long millis = store["CurrentScore"].get<long long>();
    // The store holds whole milliseconds, so rounding may move the time by up to half of one:
    // 83.4567 s kept as 83457 is 0.3 away.
    EXPECT_NEAR(static_cast<double>(millis), seconds * 1000, 0.5) << "the same time as --json reports";
    const std::string digits = std::to_string(millis);
    // An entry is the name, the time, an empty field and the time again, each followed by a comma.
    // A time of 83457 gives "ABC,83457,,83457,".
    EXPECT_EQ(store["Track_01_Lead"], "ABC," + digits + ",," + digits + ",");
    EXPECT_EQ(store["LastTimeTrialPlayer"], "ABC");

    // A second race adds a second entry after the first.
    const ProcessResult again = timeTrial(data, {"--name", "Z 9"});
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    const std::string lead = storeOf(data)["Track_01_Lead"];
    // rfind with position 0 can match only at the start, so this is a prefix test: the first entry
    // must be unchanged and the new one directly behind it. The second time is left unchecked.
    EXPECT_EQ(lead.rfind("ABC," + digits + ",," + digits + ",Z 9,", 0), 0u) << lead;
    EXPECT_EQ(storeOf(data)["LastTimeTrialPlayer"], "Z 9");
}

TEST(TimeTrialName, ANameTheWheelCannotSpellIsRefusedBeforeTheRace) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // In order: too long, lower case, a comma, which is also the separator in the stored entries,
    // and an empty name.
    const Case cases[] = {
        {{"--name", "ABCDEF"}, "longer than 5 letters"},
        {{"--name", "abc"}, "not on the letter wheel"},
        {{"--name", "A,B"}, "not on the letter wheel"},
        {{"--name", ""}, "needs a value"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so nothing an earlier run stored can affect the next.
        ScratchDir data("velox-name-refused");
        const ProcessResult r = timeTrial(data, c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[1];
        EXPECT_NE(r.errors.find(c.reason), std::string::npos) << c.args[1] << ": " << r.errors;
        EXPECT_EQ(r.errors.find("race over"), std::string::npos) << "no race ran: " << r.errors;
        EXPECT_EQ(r.output, "") << c.args[1];
    }
    // An Arcade race has no name entry.
    ScratchDir data("velox-name-arcade");
    // Calls runProcess directly because timeTrial always passes --mode TimeTrial. The name is one
    // accepted above, so only the mode can be the reason for refusal.
    const ProcessResult arcade = runProcess({VELOX_TEST_BINARY, "race", "--headless", "--mode", "Arcade", "--name", "ABC",
                                             "--data-dir", data.path().string()},
                                            {}, {}, StderrTo::Apart);
    EXPECT_EQ(arcade.exitCode, 1);
    EXPECT_NE(arcade.errors.find("--mode TimeTrial"), std::string::npos) << arcade.errors;
}

} // namespace
} // namespace velox::test
