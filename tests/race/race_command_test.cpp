// `velox race` from the outside: what it writes into the store, who drives each car,
// headless time, and its refusal of bad arguments.

#include "e2e/run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using velox::test::ProcessResult;

/// `velox race --headless ARGS` with the data folder `data`; stdout and stderr apart.
ProcessResult runRace(const velox::test::ScratchDir& data, const std::vector<std::string>& args) {
    // The fixed options come first and the caller's `args` after them. Stdout and stderr are kept
    // apart so that `run.output` can be parsed as JSON while `run.errors` holds just the messages.
    std::vector<std::string> argv{VELOX_TEST_BINARY, "race", "--headless", "--data-dir", data.path().string(),
                                  "--content-dir", VELOX_TEST_CONTENT_DIR};
    argv.insert(argv.end(), args.begin(), args.end());
    return velox::test::runProcess(argv, {}, {}, velox::test::StderrTo::Apart);
}

nlohmann::json storeOf(const velox::test::ScratchDir& data) {
    std::ifstream in(data / "prefs.json");
    // With exceptions turned off, a file that cannot be read or parsed gives a discarded value
    // instead of throwing here, so the failure shows up in the caller's lookups.
    return nlohmann::json::parse(in, nullptr, false);
}

/// Every line on stderr is the race's own progress line.
void expectOnlyProgressOnStderr(const ProcessResult& run, const std::string& what) {
    // Walks the newline-ended lines of stderr. Each must begin with the 12 characters of "velox
    // race: "; the count passed to compare() has to change along with that prefix. An empty stderr
    // passes.
    std::size_t start = 0;
    for (std::size_t end; (end = run.errors.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_EQ(run.errors.compare(start, 12, "velox race: "), 0) << what << ": " << run.errors.substr(start, end - start);
}

TEST(RaceCommand, NamesEachCarsDriverAndWritesTheChoicesAsTheMenusWould) {
    // `cars` and `drivers` are indexed by grid slot, not by the order in which the result lists
    // the cars. `difficulty` is the number kept in the store: 0 for Easy, 1 for Medium, 2 for
    // Expert.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> cars, drivers;
        const char* mode;
        int players, difficulty;
    };
    // Car names are accepted in any letter case and with or without "Velox_", so "BISON" means
    // Velox_Bison. Slots that `--cars` leaves out are filled in the default order, skipping cars
    // already chosen: after "Bison,Bison" come Comet and Hornet. A time trial has a single car.
    const Case cases[] = {
        {{}, {"Velox_Comet", "Velox_Bison", "Velox_Hornet", "Velox_Viper"}, {"P1", "CPU", "CPU", "CPU"}, "Arcade", 1, 0},
        {{"--players", "2", "--difficulty", "Medium"},
         {"Velox_Comet", "Velox_Bison", "Velox_Hornet", "Velox_Viper"},
         {"P1", "P2", "CPU", "CPU"},
         "Arcade", 2, 1},
        // The autopilot drives, but the players' cars stay the players'.
        {{"--players", "2", "--autopilot"},
         {"Velox_Comet", "Velox_Bison", "Velox_Hornet", "Velox_Viper"},
         {"P1", "P2", "CPU", "CPU"},
         "Arcade", 2, 0},
        {{"--cars", "viper,Velox_Comet,hornet,BISON", "--difficulty", "Expert"},
         {"Velox_Viper", "Velox_Comet", "Velox_Hornet", "Velox_Bison"},
         {"P1", "CPU", "CPU", "CPU"},
         "Arcade", 1, 2},
        {{"--mode", "TimeTrial", "--cars", "Hornet"}, {"Velox_Hornet"}, {"P1"}, "TimeTrial", 1, 0},
        // Two players may pick the same car: the race tells the cars apart by the cars themselves.
        {{"--players", "2", "--cars", "Bison,Bison"},
         {"Velox_Bison", "Velox_Bison", "Velox_Comet", "Velox_Hornet"},
         {"P1", "P2", "CPU", "CPU"},
         "Arcade", 2, 0},
    };
    for (const Case& c : cases) {
        // A new data folder for each case, so no choice stored by the case before can make this
        // one pass.
        velox::test::ScratchDir data("velox-race-cmd");
        std::vector<std::string> args = c.args;
        // Three frames are far too few to finish a race, so each run ends by its frame count and
        // stays quick.
        args.insert(args.end(), {"--frames", "3", "--json"});
        const ProcessResult run = runRace(data, args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(run.exitCode, 0) << what << ": three frames, as asked";
        expectOnlyProgressOnStderr(run, what);
        const auto result = nlohmann::json::parse(run.output, nullptr, false);
        // An ASSERT, because the lookups below need an object. It also ends the whole test, so the
        // remaining cases are not run.
        ASSERT_TRUE(result.is_object()) << what << "\n" << run.output;
        ASSERT_EQ(result["cars"].size(), c.drivers.size()) << what;
        for (std::size_t i = 0; i < c.drivers.size(); ++i) {
            const auto& car = result["cars"][i];
            // The result may list the cars in another order than the grid, so the car's own slot
            // picks the expected driver and name.
            const int slot = car["slot"];
            EXPECT_EQ(car["driver"], c.drivers[slot]) << what << ", slot " << slot;
            EXPECT_EQ(car["name"], c.cars[slot]) << what << ", slot " << slot;
        }
        const auto store = storeOf(data);
        EXPECT_EQ(store["Which_GameMode"], c.mode) << what;
        EXPECT_EQ(store["HowManyPlayers"], c.players) << what;
        EXPECT_EQ(store["DifficultyChoise"], c.difficulty) << what;
        // The stored selection is checked just for being zero or not: Comet in slot 0 gives 0, and
        // another car gives some other number. The exact car is checked by name on the next line.
        EXPECT_EQ(store["Player_0_CarLastSelection"].get<int>() != 0, c.cars[0] != "Velox_Comet") << what;
        EXPECT_EQ(store["Player_0_Car"], c.cars[0]) << what;
    }
}

TEST(RaceCommand, LeftOutOptionsTakeTheirDefaultsNotTheLastRacesChoices) {
    velox::test::ScratchDir data("velox-race-cmd");
    // Both earlier runs share this data folder and leave mode, difficulty, players and cars at
    // values other than the defaults. They must succeed, or the third run would have nothing to
    // override.
    ASSERT_EQ(runRace(data, {"--mode", "TimeTrial", "--difficulty", "Expert", "--cars", "Viper", "--frames", "2"}).exitCode, 0);
    ASSERT_EQ(runRace(data, {"--players", "2", "--cars", "Bison,Comet", "--frames", "2"}).exitCode, 0);
    const ProcessResult run = runRace(data, {"--frames", "2", "--json"});
    const auto result = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_TRUE(result.is_object()) << run.output;
    EXPECT_EQ(result["mode"], "Arcade");
    EXPECT_EQ(result["difficulty"], "Easy");
    EXPECT_EQ(result["players"], 1);
    EXPECT_EQ(result["laps"], 3);
    EXPECT_EQ(result["track"], "Track_01");
    // The defaults must also be written back: a store still holding the second run's two players
    // would show that left-out options were merely ignored.
    const auto store = storeOf(data);
    EXPECT_EQ(store["Which_GameMode"], "Arcade");
    EXPECT_EQ(store["DifficultyChoise"], 0);
    EXPECT_EQ(store["HowManyPlayers"], 1);
    const char* firstCars[] = {"Velox_Comet", "Velox_Bison", "Velox_Hornet", "Velox_Viper"};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(store["Player_" + std::to_string(slot) + "_Car"], firstCars[slot]) << "slot " << slot;
    }
    // Checked through the slot, since the order of the cars in the result is not relied on.
    for (const auto& car : result["cars"]) EXPECT_EQ(car["name"], firstCars[car["slot"].get<int>()]) << car;
}

TEST(RaceCommand, SlotsLeftOutOfTheCarListTakeCarsNotOnTheGridYet) {
    velox::test::ScratchDir data("velox-race-cmd");
    // Bison is the default car of slot 1. With slot 0 taking it, filling slot 1 by its default
    // would put two Bisons on the grid.
    const ProcessResult run = runRace(data, {"--cars", "Bison", "--frames", "2", "--json"});
    const auto result = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_TRUE(result.is_object()) << run.errors << run.output;
    std::set<std::string> names;
    for (const auto& car : result["cars"]) {
        names.insert(car["name"].get<std::string>());
        if (car["slot"] == 0) {
            EXPECT_EQ(car["name"], "Velox_Bison");
        }
    }
    // The set drops duplicates, so four names mean four different cars.
    EXPECT_EQ(names.size(), 4u) << result["cars"];
}

TEST(RaceCommand, EveryHeadlessFrameIsOnePhysicsStepAndTheTimeLimitEndsTheRun) {
    struct Case {
        std::vector<std::string> args;
        double simulatedSeconds;
        int exitCode; // 0: stopped after the frames asked for; 3: the game time ran out first
    };
    // One frame is 0.02 s of game time, and whichever limit is reached first decides the exit
    // code. A limit of 2 s is 100 frames: with 1000 frames asked for, time runs out first and the
    // code is 3; with 10 frames, the run stops at 0.2 s with code 0. The cases also cover both
    // spellings, `--max-seconds 0.5` and `--max-seconds=2`.
    const Case cases[] = {
        {{"--frames", "50"}, 50 * 0.02, 0},
        {{"--frames", "1"}, 0.02, 0},
        {{"--max-seconds", "0.5"}, 0.5, 3},
        {{"--max-seconds=2", "--frames", "1000"}, 2.0, 3},
        {{"--max-seconds=2", "--frames", "10"}, 10 * 0.02, 0},
    };
    for (const Case& c : cases) {
        velox::test::ScratchDir data("velox-race-cmd");
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const ProcessResult run = runRace(data, args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        const auto result = nlohmann::json::parse(run.output, nullptr, false);
        ASSERT_TRUE(result.is_object()) << what << "\n" << run.output;
        // The tolerance is far below one 0.02 s step, so a single frame too many or too few fails.
        EXPECT_NEAR(result["simulatedSeconds"].get<double>(), c.simulatedSeconds, 1e-6) << what;
        EXPECT_FALSE(result["finished"].get<bool>()) << what;
        // No case passes `--seed`, so the program picks one and has to print it for the run to be
        // repeatable.
        EXPECT_NE(run.errors.find("(seed "), std::string::npos) << what << ": a chosen seed is reported\n" << run.errors;
    }
}

TEST(RaceCommand, CtrlCOrSigtermEndsTheRaceWithTheResultsSoFarAndTheStoreSaved) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGINT, "SIGINT"}, Case{SIGTERM, "SIGTERM"}}) {
        velox::test::ScratchDir data("velox-race-cmd");
        // Nobody drives player 1, so this race would run for a long while.
        velox::test::RunningProcess run({VELOX_TEST_BINARY, "race", "--headless", "--data-dir", data.path().string(),
                                         "--content-dir", VELOX_TEST_CONTENT_DIR, "--max-seconds", "1000000",
                                         "--difficulty", "Expert"});
        ASSERT_TRUE(run.started());
        // Waiting for a progress line makes sure the race is under way before the signal is sent;
        // a signal during startup would test something else.
        ASSERT_TRUE(run.waitForOutput("s of game time", 30)) << run.output();
        run.signal(c.signal);
        // The exit code follows the shell convention of 128 plus the signal number, so 130 for
        // SIGINT and 143 for SIGTERM.
        EXPECT_EQ(run.wait(), 128 + c.signal) << c.name << "\n" << run.output();
        EXPECT_NE(run.output().find(std::string("velox race: stopped by ") + c.name), std::string::npos) << run.output();
        EXPECT_NE(run.output().find("1  "), std::string::npos) << "the rows so far: " << run.output();
        // Expert is stored as 2, which differs from the default 0, so this shows that the run's
        // own choice reached the file despite the signal.
        EXPECT_EQ(storeOf(data)["DifficultyChoise"], 2) << c.name;
    }
}

TEST(RaceCommand, RefusesBadArgumentsWithOneLineSayingWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // `says` is searched for inside stderr, so a case may give just the start of a message, as
    // with "its cars are: Velox_". Grid slots count from 0, so the second name, 'Nope', is
    // reported for slot 1. Five unknown names are refused for their number, before any name is
    // looked up. "-1" after `--laps` is read as its value, not as another option.
    const Case cases[] = {
        {{"--track", "Nowhere"}, "no track named 'Nowhere'; the tracks are: Track_01"},
        {{"--track", ""}, "--track needs a value, got an empty one"},
        {{"--track="}, "--track needs a value, got an empty one"},
        {{"--track"}, "--track needs a value"},
        {{"--mode", "Rally"}, "--mode is Arcade or TimeTrial, got 'Rally'"},
        {{"--difficulty", "Hard"}, "--difficulty is Easy, Medium or Expert, got 'Hard'"},
        {{"--players", "3"}, "--players is 1 or 2, got '3'"},
        {{"--mode", "TimeTrial", "--players", "2"}, "a Time Trial is driven by one player"},
        {{"--cars", "Comet,Nope"}, "no car named 'Nope' for grid slot 1; its cars are: Velox_"},
        {{"--cars", "Comet,,Viper"}, "--cars has an empty name"},
        {{"--cars", "A,B,C,D,E"}, "--cars takes at most four names"},
        {{"--laps", "0"}, "--laps needs at least 1 lap, got 0"},
        {{"--laps", "-1"}, "--laps needs at least 1 lap, got -1"},
        {{"--laps", "two"}, "--laps needs a whole number, got 'two'"},
        {{"--laps", "2.5"}, "--laps needs a whole number, got '2.5'"},
        {{"--max-seconds", "0"}, "--max-seconds needs more than 0 seconds"},
        {{"--max-seconds", "soon"}, "--max-seconds needs a number of seconds, got 'soon'"},
        {{"--max-seconds", "inf"}, "--max-seconds needs a number of seconds, got 'inf'"},
        {{"--json=yes"}, "--json takes no value"},
        {{"--wings", "2"}, "unknown race option '--wings'"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
    };
    for (const Case& c : cases) {
        velox::test::ScratchDir data("velox-race-cmd");
        const ProcessResult run = runRace(data, c.args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(run.exitCode, 1) << what << "\n" << run.errors;
        // A refusal prints nothing on stdout, so a script reading results from there never gets a
        // partial one.
        EXPECT_TRUE(run.output.empty()) << what << "\n" << run.output;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << what << "\n" << run.errors;
    }
}

} // namespace
