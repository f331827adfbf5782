// `velox bench race` through the real binary: the batch's figures must not depend on how
// many processes ran it, and bad choices are refused before any race runs.

#include "e2e/run_process.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velox::test {
namespace {

/// The table's rows without the two timing columns (speed, start-up), which vary.
std::vector<std::string> figureRows(const std::string& output) {
    std::vector<std::string> rows;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        for (const char* level : {"Easy ", "Medium ", "Expert "})
            if (line.rfind(level, 0) == 0) {
                std::istringstream fields(line);
                std::string field, row;
                for (int column = 0; column < 7 && fields >> field; ++column) row += field + " ";
                rows.push_back(row);
            }
    }
    return rows;
}

TEST(RaceBenchCommand, TheSameRacesInSeveralProcessesGiveTheSameFigures) {
    const std::vector<std::string> batch = {VELOX_TEST_BINARY, "bench", "race", "--races", "2", "--laps", "1"};
    std::vector<std::string> alone = batch, shared = batch;
    alone.insert(alone.end(), {"--jobs", "1"});
    // Three processes for six races: each takes races of more than one difficulty.
    shared.insert(shared.end(), {"--jobs", "3"});
    const ProcessResult one = runProcess(alone, {"DISPLAY", "WAYLAND_DISPLAY"}, {}, false);
    const ProcessResult many = runProcess(shared, {"DISPLAY", "WAYLAND_DISPLAY"}, {}, false);
    ASSERT_EQ(one.exitCode, 0) << one.output;
    ASSERT_EQ(many.exitCode, 0) << many.output;
    const std::vector<std::string> rows = figureRows(one.output);
    ASSERT_EQ(rows.size(), 3u) << one.output;
    EXPECT_EQ(figureRows(many.output), rows) << many.output;
    EXPECT_NE(one.output.find("1 process:"), std::string::npos) << one.output;
    EXPECT_NE(many.output.find("3 processes side by side:"), std::string::npos) << many.output;
}

TEST(RaceBenchCommand, BadProcessCountsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--jobs", "0"}, "--jobs needs a whole number from 1 to 256 or 'all', got '0'"},
        {{"--jobs", "two"}, "--jobs needs a whole number from 1 to 256 or 'all', got 'two'"},
        {{"--jobs"}, "--jobs needs a value"},
        {{"--races", "20", "--memory", "--jobs", "2"}, "--memory measures this process: it needs --jobs 1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {VELOX_TEST_BINARY, "bench", "race"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult r = runProcess(argv, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(r.exitCode, 1) << c.reason;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("races all in"), std::string::npos) << "no race ran: " << c.reason;
    }
}

} // namespace
} // namespace velox::test
