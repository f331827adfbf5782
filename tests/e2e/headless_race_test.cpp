// A whole race through the real binary, with nobody at the keys: the autopilot drives
// player 1, the computer the three others.

#include "e2e/run_process.h"
#include "support/scratch_dir.h"
#include "support/track_scenes.h"

#include "common/time_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Starts the game as a child process per race and checks what it leaves behind: exit code, JSON or
// plain rows on its output, and the prefs.json in its data folder. The tests build an argument
// list, pass it through runRace, parse the text and compare it car by car. A fixed seed lets
// separate runs be compared with one another. The data folder must outlive the run when a test
// reads the store afterwards, which is why runRace comes in two forms.
velox::test::ProcessResult runRace(const std::vector<std::string>& args, const velox::test::ScratchDir& data) {
    std::vector<std::string> argv{VELOX_TEST_BINARY, "race", "--headless", "--data-dir", data.path().string(),
                                  "--content-dir", VELOX_TEST_CONTENT_DIR};
    // The caller's arguments go last, after the subcommand and the folders that every run shares.
    argv.insert(argv.end(), args.begin(), args.end());
    // Error text is kept apart so that the output holds only the JSON or the rows; a log line
    // mixed in would break the parse.
    return velox::test::runProcess(argv, {}, {}, velox::test::StderrTo::Apart);
}

// For races judged by their output alone: the scratch folder object ends with this call, so a test
// that needs the store must own the folder and use the form above.
velox::test::ProcessResult runRace(const std::vector<std::string>& args) {
    velox::test::ScratchDir data("velox-headless-race");
    return runRace(args, data);
}

nlohmann::json storeOf(const velox::test::ScratchDir& data) {
    std::ifstream in(data / "prefs.json");
    // With exceptions off, a missing or malformed file gives a discarded value instead of
    // throwing, so callers check is_object() before looking anything up.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(HeadlessRace, AnAutopilotRaceFinishesEveryCarAndReplaysWithTheSameSeed) {
    const std::vector<std::string> race{"--autopilot", "--laps", "1", "--seed", "11", "--max-seconds", "90"};
    std::vector<std::string> asJson = race;
    asJson.push_back("--json");

    const velox::test::ProcessResult first = runRace(asJson);
    ASSERT_EQ(first.exitCode, 0) << first.errors << first.output;
    const auto result = nlohmann::json::parse(first.output, nullptr, false);
    ASSERT_TRUE(result.is_object()) << first.output;
    EXPECT_TRUE(result["finished"].get<bool>());
    EXPECT_EQ(result["seed"], 11);
    EXPECT_EQ(result["laps"], 1);
    const auto& cars = result["cars"];
    // Fatal, because the row checks further down index this array.
    ASSERT_EQ(cars.size(), 4u);
    float lastTime = 0;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const auto& car = cars[i];
        EXPECT_TRUE(car["finished"].get<bool>()) << car;
        EXPECT_EQ(car["position"], static_cast<int>(i) + 1) << "the rows come in race order: " << car;
        const float time = car["time"];
        // Equal times are allowed, since two cars may cross the line together; only a smaller time
        // further down the list fails.
        EXPECT_GE(time, lastTime) << "a later position never has the better time: " << car;
        EXPECT_EQ(car["timeText"], RaceTimeText(time)) << car;
        // The label follows the grid slot, not the finishing place: slot 0 reads P1 wherever it
        // comes in.
        EXPECT_EQ(car["driver"], car["slot"] == 0 ? "P1" : "CPU") << car;
        lastTime = time;
    }

    // The rows, as the results page shows them: position, label, time text.
    const velox::test::ProcessResult rows = runRace(race);
    ASSERT_EQ(rows.exitCode, 0) << rows.errors;
    std::istringstream lines(rows.output);
    std::size_t i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        // Stops before cars[i] is read past the end if more rows are printed than there are cars.
        ASSERT_LT(i, cars.size()) << rows.output;
        std::istringstream words(line);
        std::string position, label, timeText;
        words >> position >> label >> timeText;
        EXPECT_EQ(position, std::to_string(i + 1)) << line;
        EXPECT_EQ(label, cars[i]["slot"] == 0 ? "P1" : "CPU") << line;
        EXPECT_EQ(timeText, cars[i]["timeText"]) << "the same seed gives the same race: " << line;
    }
    // Catches too few rows, which the loop alone would let through: three rows leave i at 3, not
    // 4.
    EXPECT_EQ(i, cars.size()) << rows.output;

    const velox::test::ProcessResult again = runRace(asJson);
    const auto replay = nlohmann::json::parse(again.output, nullptr, false);
    ASSERT_TRUE(replay.is_object()) << again.output;
    // Compares the whole array, so times must match exactly and not just as rounded text.
    EXPECT_EQ(replay["cars"], cars) << "the same seed gives the same race";
    EXPECT_EQ(replay["simulatedSeconds"], result["simulatedSeconds"]);
}

// The autopilot's cars stay the players' cars: the results read P1 and P2, and player
// 1's time is stored as the score only when player 2 is not a human, as by hand.
TEST(HeadlessRace, TheAutopilotsCarsAreThePlayersForTheScoreAndTheLabels) {
    struct Case {
        const char* players;
        bool scoreStored;
    };
    // scoreStored also tells the two cases apart below: true means one player, false means two.
    for (const Case& c : {Case{"1", true}, Case{"2", false}}) {
        velox::test::ScratchDir data("velox-headless-race");
        const velox::test::ProcessResult run =
            runRace({"--autopilot", "--players", c.players, "--laps", "1", "--seed", "4", "--max-seconds", "90", "--json"}, data);
        ASSERT_EQ(run.exitCode, 0) << c.players << " players\n" << run.errors << run.output;
        const auto result = nlohmann::json::parse(run.output, nullptr, false);
        ASSERT_TRUE(result.is_object()) << run.output;
        // Stays negative if no car has slot 0, so the score comparison can't pass by accident.
        float playerOneTime = -1;
        int players = 0;
        for (const auto& car : result["cars"]) {
            const int slot = car["slot"];
            if (slot == 0) playerOneTime = car["time"];
            players += car["driver"] != "CPU" ? 1 : 0;
            // Reads as a chain: slot 0 is P1, slot 1 is P2 only in the two-player case, and the
            // rest are CPU. With one player, slot 1 falls through to CPU.
            EXPECT_EQ(car["driver"], slot == 0 ? "P1" : slot == 1 && c.scoreStored == false ? "P2" : "CPU") << car;
        }
        EXPECT_EQ(players, std::stoi(c.players));
        const auto store = storeOf(data);
        // Without this, a store that could not be read would look the same as one that has no
        // score.
        ASSERT_TRUE(store.is_object());
        EXPECT_EQ(store.contains("CurrentScore"), c.scoreStored) << c.players << " players";
        if (c.scoreStored) {
            // The score is whole milliseconds and the time is seconds: 61.234 s should be stored
            // as about 61234. The margin of 1 absorbs rounding.
            EXPECT_NEAR(store["CurrentScore"].get<int>(), playerOneTime * 1000, 1);
        }

        // The results page's labels.
        const velox::test::ProcessResult rows =
            runRace({"--autopilot", "--players", c.players, "--laps", "1", "--seed", "4", "--max-seconds", "90"}, data);
        // A multiset ignores finishing order but still counts repeats, so three CPU rows differ
        // from two.
        std::multiset<std::string> labels;
        std::istringstream lines(rows.output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string position, label;
            words >> position >> label;
            labels.insert(label);
        }
        const std::multiset<std::string> expected =
            c.scoreStored ? std::multiset<std::string>{"P1", "CPU", "CPU", "CPU"} : std::multiset<std::string>{"P1", "P2", "CPU", "CPU"};
        EXPECT_EQ(labels, expected) << rows.output;
    }
}

// Every track of the build list can be raced to the end: a short seeded race with the
// computer at every wheel brings all four cars home on the track that was asked for.
class HeadlessRaceOnEveryTrack : public ::testing::TestWithParam<velox::test::TrackScene> {};
// Makes one test per scene in the list, so a failure names its track and a newly listed track is
// covered without a change here.
INSTANTIATE_TEST_SUITE_P(BuildList, HeadlessRaceOnEveryTrack, ::testing::ValuesIn(velox::test::trackScenes()),
                         velox::test::trackCaseName);

TEST_P(HeadlessRaceOnEveryTrack, FinishesEveryCar) {
    const std::string& track = GetParam().name;
    const velox::test::ProcessResult run =
        runRace({"--track", track, "--autopilot", "--laps", "1", "--seed", "7", "--max-seconds", "150", "--json"});
    ASSERT_EQ(run.exitCode, 0) << track << "\n" << run.errors << run.output;
    const auto result = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_TRUE(result.is_object()) << run.output;
    // A race that ran on some other track would otherwise pass the remaining checks.
    EXPECT_EQ(result["track"], track);
    EXPECT_TRUE(result["finished"].get<bool>());
    ASSERT_EQ(result["cars"].size(), 4u);
    for (const auto& car : result["cars"]) EXPECT_TRUE(car["finished"].get<bool>()) << track << ": " << car;
}

} // namespace
