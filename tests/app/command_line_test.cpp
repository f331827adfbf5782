#include "app/app_options.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velox::test {
namespace {

struct ProcessResult {
    int status = -1;
    std::string out;
};

/// Runs the real binary with a clean display-less environment and the given arguments.
ProcessResult runVelox(const std::string& args, const std::string& env = "") {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " + VELOX_TEST_BINARY + " " + args + " 2>&1";
    ProcessResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("velox-cli-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CommandLine, HelpAndVersionNeedNoDisplayAndTouchNoStore) {
    for (const char* arg : {"--help", "--version"}) {
        const ProcessResult r = runVelox(std::string(arg) + " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 0) << arg << ": " << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir)) << arg << " must not create the data directory";
    }
    EXPECT_NE(runVelox("--help").out.find("--data-dir"), std::string::npos);
    EXPECT_EQ(runVelox("--version").out.rfind("velox ", 0), 0u);
}

TEST_F(CommandLine, NoDisplaySaysSoAndShowsTheHeadlessCommand) {
    const ProcessResult r = runVelox("--data-dir " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("no display"), std::string::npos);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

TEST_F(CommandLine, DataDirectoryFromOptionOrEnvironment) {
    ProcessResult r = runVelox("--headless --frames 2 --data-dir " + (dir / "opt").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "opt" / "velox.log"));
    r = runVelox("--headless --frames 2", "VELOX_DATA_DIR=" + (dir / "env").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "env" / "velox.log"));
    r = runVelox("--headless --frames 2", "VELOX_DATA_DIR= XDG_DATA_HOME=" + (dir / "xdg").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "xdg" / "velox" / "velox.log"));
}

TEST_F(CommandLine, BrokenStartSceneExitsWithStatusOneAndTheMessage) {
    std::filesystem::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "build_list.json") << R"({"scenes": [{"name": "Start", "file": "scenes/start.json"}]})";
    std::ofstream(dir / "content" / "scenes" / "start.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    const ProcessResult r = runVelox("--headless --frames 1 --data-dir " + (dir / "data").string() + " --content-dir " + (dir / "content").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("scenes/start.json: /objects/0/components/0/type: unknown component type 'Nope'"), std::string::npos) << r.out;
}

struct OptionCase {
    std::vector<std::string> args;
    std::string error; // "" when the arguments are fine
};

TEST(AppOptions, ParsesLongOptionsAndRefusesBadOnes) {
    const OptionCase cases[] = {
        {{"--headless", "--frames", "10", "--seed=7"}, ""},
        {{"--data-dir=/tmp/x"}, ""},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "whole number"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"fly"}, "unknown command 'fly'"},
    };
    for (const auto& c : cases) {
        AppOptions o;
        const std::string e = parseAppOptions(c.args, o);
        if (c.error.empty()) EXPECT_EQ(e, "") << c.args[0];
        else EXPECT_NE(e.find(c.error), std::string::npos) << c.args[0] << ": " << e;
    }
    AppOptions o;
    ASSERT_EQ(parseAppOptions({"--headless", "--frames", "10", "--seed=7", "--data-dir=/tmp/x"}, o), "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.seed.value_or(0), 7u);
    EXPECT_EQ(resolveDataDir(o), "/tmp/x");
}

} // namespace
} // namespace velox::test
