// `velox race` from the outside: the grid it prints for each kind of race, and its
// refusal of bad options.

#include "e2e/run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

/// `velox race --headless ARGS` with a data folder of its own; only the printed grid
/// (standard output) is kept.
velox::test::ProcessResult runVelox(const std::string& args) {
    velox::test::ScratchDir data("velox-race-cmd");
    std::vector<std::string> argv{VELOX_TEST_BINARY, "race", "--headless", "--data-dir", data.path().string(),
                                  "--content-dir", VELOX_TEST_CONTENT_DIR};
    std::istringstream words(args);
    for (std::string w; words >> w;) argv.push_back(w);
    return velox::test::runProcess(argv, {}, {}, false);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

TEST(RaceCommand, PrintsOneLinePerGridSlot) {
    struct Case {
        const char* args;
        std::vector<std::string> drivers;
    };
    const Case cases[] = {
        {"--frames 3", {"P1", "CPU", "CPU", "CPU"}},
        {"--players 2 --frames 3", {"P1", "P2", "CPU", "CPU"}},
        {"--mode TimeTrial --frames 3", {"P1"}},
    };
    for (const Case& c : cases) {
        const velox::test::ProcessResult run = runVelox(c.args);
        ASSERT_EQ(run.exitCode, 0) << c.args;
        const auto out = lines(run.output);
        ASSERT_EQ(out.size(), c.drivers.size()) << c.args << "\n" << run.output;
        std::set<std::string> cars;
        for (std::size_t slot = 0; slot < out.size(); ++slot) {
            const std::string prefix = "slot " + std::to_string(slot) + ": ";
            ASSERT_EQ(out[slot].rfind(prefix, 0), 0u) << out[slot];
            const std::string rest = out[slot].substr(prefix.size());
            const auto space = rest.rfind(' ');
            ASSERT_NE(space, std::string::npos) << out[slot];
            cars.insert(rest.substr(0, space));
            EXPECT_EQ(rest.substr(space + 1), c.drivers[slot]) << c.args << ": " << out[slot];
        }
        EXPECT_EQ(cars.size(), out.size()) << "the grid's cars are distinct: " << run.output;
    }
}

TEST(RaceCommand, RefusesBadOptionsAndUnknownTracks) {
    EXPECT_EQ(runVelox("--mode Rally --frames 1").exitCode, 2);
    EXPECT_EQ(runVelox("--players 3 --frames 1").exitCode, 2);
    EXPECT_EQ(runVelox("--wings 2").exitCode, 2);
    const velox::test::ProcessResult unknown = runVelox("--track Nowhere --frames 1");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.output.empty());
}

} // namespace
