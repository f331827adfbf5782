// `velox race` from the outside: the grid it prints for each kind of race, and its
// refusal of bad options.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CommandRun {
    std::string out;
    int status = -1;
};

CommandRun runVelox(const std::string& args) {
    static int counter = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("velox_race_cmd_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    const std::string cmd = std::string(VELOX_TEST_BINARY) + " race --headless --data-dir " + dir.string() +
                            " --content-dir " + VELOX_TEST_CONTENT_DIR + " " + args + " 2>/dev/null";
    CommandRun run;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::filesystem::remove_all(dir);
    return run;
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
        const CommandRun run = runVelox(c.args);
        ASSERT_EQ(run.status, 0) << c.args;
        const auto out = lines(run.out);
        ASSERT_EQ(out.size(), c.drivers.size()) << c.args << "\n" << run.out;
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
        EXPECT_EQ(cars.size(), out.size()) << "the grid's cars are distinct: " << run.out;
    }
}

TEST(RaceCommand, RefusesBadOptionsAndUnknownTracks) {
    EXPECT_EQ(runVelox("--mode Rally --frames 1").status, 2);
    EXPECT_EQ(runVelox("--players 3 --frames 1").status, 2);
    EXPECT_EQ(runVelox("--wings 2").status, 2);
    const CommandRun unknown = runVelox("--track Nowhere --frames 1");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.out.empty());
}

} // namespace
