/*
 * Tests the program's command line at two levels. The CommandLine fixture starts the real binary
 * as a child process and checks its exit status, its output and the files it leaves in a scratch
 * directory. The remaining tests call the option parsers directly with tables of arguments.
 * runVelox returns the result of a finished run, while tests that need to signal a live process or
 * limit the wait use RunningProcess.
 */
#include "app/app_options.h"
#include "app/thumbnails_command.h"
#include "support/scratch_dir.h"
#include "e2e/run_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace velox::test {
namespace {

/// Runs the real binary with no display and the given arguments; `env` adds "NAME=value" entries.
ProcessResult runVelox(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    // The program's path has to come first in the list. args is a copy, so the caller's list is
    // untouched.
    args.insert(args.begin(), VELOX_TEST_BINARY);
    // Taking both display variables out makes a run behave the same on a desktop as on a machine
    // without a screen.
    return runProcess(args, {"DISPLAY", "WAYLAND_DISPLAY"}, env);
}

// GoogleTest builds a new fixture for each test, so no test sees files left by another.
class CommandLine : public ::testing::Test {
protected:
    ScratchDir scratch{"velox-cli"};
    // Has to stay below scratch: members are initialised in declaration order and this path is
    // built from it.
    std::filesystem::path dir = scratch / "run"; // not there yet: some tests check who creates it
};

TEST_F(CommandLine, HelpAndVersionNeedNoDisplayAndTouchNoStore) {
    for (const char* arg : {"--help", "--version"}) {
        // The directory is named but does not exist, so its absence afterwards shows that the
        // option was answered before any store was opened.
        const ProcessResult r = runVelox({arg, "--data-dir", dir.string()});
        EXPECT_EQ(r.exitCode, 0) << arg << ": " << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir)) << arg << " must not create the data directory";
    }
    EXPECT_NE(runVelox({"--help"}).output.find("--data-dir"), std::string::npos);
    // rfind with position 0 can match only at the very start, so this tests the prefix and not a
    // mention further on.
    EXPECT_EQ(runVelox({"--version"}).output.rfind("velox ", 0), 0u);
}

TEST_F(CommandLine, NoDisplaySaysSoAndShowsTheHeadlessCommand) {
    const ProcessResult r = runVelox({"--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no display"), std::string::npos);
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
}

// Each of the three runs uses its own subdirectory, so a log left by an earlier run cannot satisfy
// a later check.
TEST_F(CommandLine, DataDirectoryFromOptionOrEnvironment) {
    ProcessResult r = runVelox({"--headless", "--frames", "2", "--data-dir", (dir / "opt").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "opt" / "velox.log"));
    r = runVelox({"--headless", "--frames", "2"}, {"VELOX_DATA_DIR=" + (dir / "env").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "env" / "velox.log"));
    // An empty VELOX_DATA_DIR counts as not set. The choice then falls to XDG_DATA_HOME, below
    // which the program adds its own "velox" directory.
    r = runVelox({"--headless", "--frames", "2"}, {"VELOX_DATA_DIR=", "XDG_DATA_HOME=" + (dir / "xdg").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "xdg" / "velox" / "velox.log"));
}

TEST_F(CommandLine, BrokenStartSceneExitsWithStatusOneAndTheMessage) {
    // The smallest content tree that reaches the component loader: a build list with one scene,
    // holding one object whose component type does not exist.
    std::filesystem::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "build_list.json") << R"({"scenes": [{"name": "Start", "file": "scenes/start.json"}]})";
    std::ofstream(dir / "content" / "scenes" / "start.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    const ProcessResult r = runVelox({"--headless", "--frames", "1", "--data-dir", (dir / "data").string(), "--content-dir",
                                      (dir / "content").string()});
    EXPECT_EQ(r.exitCode, 1);
    // The message has to lead to the exact spot: the scene file, then a path with zero-based
    // indexes, here the first component of the first object.
    EXPECT_NE(r.output.find("scenes/start.json: /objects/0/components/0/type: unknown component type 'Nope'"), std::string::npos)
        << r.output;
}

// Whatever sits at prefs.json, the game runs, says once what is wrong, keeps it aside and
// writes a good store again.
TEST_F(CommandLine, APreferenceFileThatIsNotARegularFileNeverStopsTheGame) {
    // Each case pairs the words expected in the message with a function that creates the bad file.
    // The lambdas capture nothing, so they convert to plain function pointers. A relative link
    // target is resolved from the link's own directory, which is why a link named prefs.json to
    // "prefs.json" loops onto itself.
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"is a directory", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); }},
        {"is a link to nothing", [](const std::filesystem::path& f) { std::filesystem::create_symlink("gone.json", f); }},
        {"is a loop of links", [](const std::filesystem::path& f) { std::filesystem::create_symlink("prefs.json", f); }},
        {"is a pipe", [](const std::filesystem::path& f) { ::mkfifo(f.c_str(), 0644); }},
    };
    for (const auto& [problem, make] : cases) {
        // The problem text doubles as the directory name, which keeps the cases apart.
        const auto data = dir / problem;
        std::filesystem::create_directories(data);
        make(data / "prefs.json");
        // The mode given here is the value looked for in the rewritten store below.
        const ProcessResult r = runVelox({"race", "--headless", "--mode", "TimeTrial", "--frames", "2", "--data-dir", data.string()});
        EXPECT_EQ(r.exitCode, 0) << problem << ": " << r.output;
        const auto said = r.output.find(std::string("are damaged (") + problem + ")");
        EXPECT_NE(said, std::string::npos) << r.output;
        // Searching from just past the first match finds a second report, if there is one.
        EXPECT_EQ(r.output.find("are damaged", said + 1), std::string::npos) << "said once: " << r.output;
        // By now the path must be a regular file. Opening a pipe without a writer would wait here,
        // and a directory or dead link would give no text.
        std::ifstream in(data / "prefs.json");
        const std::string stored{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(stored.find("\"Which_GameMode\": \"TimeTrial\""), std::string::npos) << problem << ": " << stored;
    }
}

TEST_F(CommandLine, ALogFileThatIsAPipeNobodyReadsNeverBlocksTheStart) {
    std::filesystem::create_directories(dir);
    // Opening a pipe for writing normally waits until someone reads it, which is the hang this
    // test rules out. Without the pipe the test would prove nothing, hence ASSERT.
    ASSERT_EQ(::mkfifo((dir / "velox.log").c_str(), 0644), 0);
    RunningProcess velox({VELOX_TEST_BINARY, "--headless", "--frames", "3", "--data-dir", dir.string()});
    // The limit turns a blocked start into a failed test instead of a stuck one.
    EXPECT_EQ(velox.wait(30), 0) << velox.output();
    EXPECT_NE(velox.output().find("cannot write the log file"), std::string::npos) << velox.output();
}

TEST_F(CommandLine, ADataDirectoryThatCannotBeMadeStillLetsTheGameRun) {
    // /proc is a kernel file system where no directory can be created, even by root, so the
    // failure does not depend on the rights of the user running the tests.
    const ProcessResult r = runVelox({"--headless", "--frames", "3", "--data-dir", "/proc/velox-cannot-be-here"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("cannot create the data directory /proc/velox-cannot-be-here"), std::string::npos) << r.output;
}

// A signal to send, its name as printed and the status expected. The status follows the shell's
// rule of 128 plus the signal number: SIGINT is 2, giving 130, and SIGTERM is 15, giving 143.
struct StopCase {
    int signal;
    const char* name;
    int exitCode;
};

TEST_F(CommandLine, HeadlessWithoutFramesSaysWhatItDoesAndStopsCleanlyOnASignal) {
    for (const StopCase& c : {StopCase{SIGINT, "SIGINT", 130}, StopCase{SIGTERM, "SIGTERM", 143}}) {
        const auto data = dir / c.name;
        RunningProcess velox({VELOX_TEST_BINARY, "--headless", "--data-dir", data.string()});
        ASSERT_TRUE(velox.started());
        // The signal must wait for this line. Sent earlier, it could end the process by default
        // action before the game is able to report the stop and save.
        ASSERT_TRUE(velox.waitForOutput("running headless on scene 'Consent' until the game quits", 60)) << velox.output();
        velox.signal(c.signal);
        EXPECT_EQ(velox.wait(), c.exitCode) << velox.output();
        EXPECT_NE(velox.output().find(std::string("stopped by ") + c.name), std::string::npos) << velox.output();
        EXPECT_NE(velox.output().find("preferences saved"), std::string::npos) << velox.output();
    }
}

// One argument list and a part of the error it must produce; the match is by substring, so the
// full wording may be longer.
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
        // An empty value is a mistake, never the default in disguise.
        {{"--scene", ""}, "option '--scene' needs a value, not an empty one"},
        {{"--scene="}, "option '--scene' needs a value, not an empty one"},
        {{"--content-dir="}, "option '--content-dir' needs a value, not an empty one"},
        {{"--data-dir", ""}, "option '--data-dir' needs a value, not an empty one"},
        {{"--script", ""}, "option '--script' needs a value, not an empty one"},
        {{"--seed="}, "needs a value, not an empty one"},
    };
    for (const auto& c : cases) {
        // A new object for each case keeps values parsed by one from leaking into the next.
        AppOptions o;
        const std::string e = parseAppOptions(c.args, o);
        if (c.error.empty()) EXPECT_EQ(e, "") << c.args[0];
        else EXPECT_NE(e.find(c.error), std::string::npos) << c.args[0] << ": " << e;
    }
    // The table shows only whether arguments are accepted. This part checks the stored values,
    // with the "--name value" and "--name=value" spellings mixed in one call.
    AppOptions o;
    ASSERT_EQ(parseAppOptions({"--headless", "--frames", "10", "--seed=7", "--data-dir=/tmp/x"}, o), "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    // A seed that was never set reads as 0 here and fails the comparison, instead of an empty
    // optional being read.
    EXPECT_EQ(o.seed.value_or(0), 7u);
    EXPECT_EQ(resolveDataDir(o), "/tmp/x");
}

// Names are accepted in any letter case and come back in lower case, in the order given. No
// arguments at all is valid and leaves the list empty.
TEST(ThumbnailOptions, TracksByNameAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
        std::vector<std::string> tracks;
    };
    const Case cases[] = {
        {{}, "", {}},
        {{"--track", "Track_02"}, "", {"track_02"}},
        {{"--track=TRACK_01", "--track", "track_03"}, "", {"track_01", "track_03"}},
        {{"--track"}, "option '--track' needs a track name", {}},
        {{"--track="}, "not an empty one", {}},
        {{"--track", ""}, "not an empty one", {}},
        {{"--fast"}, "unknown option '--fast'", {}},
        {{"Track_01"}, "unknown option 'Track_01'", {}},
    };
    for (const Case& c : cases) {
        // The case without arguments needs a label of its own, since it has no args[0] to print.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        ThumbnailOptions o;
        const std::string e = parseThumbnailOptions(c.args, o);
        if (c.error.empty()) {
            EXPECT_EQ(e, "");
            EXPECT_EQ(o.tracks, c.tracks);
        } else {
            EXPECT_NE(e.find(c.error), std::string::npos) << e;
        }
    }
    // The file names are built from the lower-cased track name, so "Track_01" and "track_01" lead
    // to the same picture.
    EXPECT_EQ(trackPreviewFile("Track_01"), "pictures/track_01_preview.png");
    EXPECT_EQ(trackBackgroundFile("Track_01"), "pictures/track_01_background.png");
}

TEST_F(CommandLine, RenderThumbnailsWithoutAWindowSaysHowToRunIt) {
    // Both spellings of the command must give the same refusal and the same advice.
    for (const char* name : {"render-thumbnails", "thumbnails"}) {
        SCOPED_TRACE(name);
        const auto r = runVelox({name, "--headless", "--data-dir", dir.string()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find("needs a window"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("xvfb-run -a velox"), std::string::npos) << r.output;
    }
    // With --headless present as well, the unknown option must still be named in the output.
    const auto bad = runVelox({"render-thumbnails", "--headless", "--speed", "2", "--data-dir", dir.string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("unknown option '--speed'"), std::string::npos) << bad.output;
}

} // namespace
} // namespace velox::test
