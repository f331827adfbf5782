/*
 * Plays short input scripts against the headless game and judges each run by its exit code and
 * captured output alone. One script runs to its own quit; the other must be refused before its
 * scene is loaded. The fixture gives each test its own scratch directory.
 */
#include "e2e/run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velox::test {
namespace {

class ScriptedRun : public ::testing::Test {
protected:
    ProcessResult play(const std::string& script, const std::vector<std::string>& extra = {}) {
        return playScriptHeadless(dir.string(), script, extra);
    }
    ScratchDir scratch{"velox-script"};
    // Initialised from scratch, so it must stay declared after it: members are built in
    // declaration order.
    std::filesystem::path dir = scratch.path();
};

TEST_F(ScriptedRun, PlaysTheStartSceneHeadlessUntilTheScriptQuits) {
    const ProcessResult r = play("# press a key, plug a pad, then stop\n"
                                 "at 0.2s key press Return\n"
                                 "at frame 20 pad connect \"Script Pad\"\n"
                                 "at 1s quit 0\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The pad's name occurs only in the script, so finding it in the output shows that the connect
    // step was acted on.
    EXPECT_NE(r.output.find("Script Pad"), std::string::npos) << r.output;
}

TEST_F(ScriptedRun, ABadScriptIsRefusedWithFileAndLineBeforeAnythingRuns) {
    // A start scene that would fail to load: the script is refused first.
    std::filesystem::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "build_list.json") << R"({"scenes": [{"name": "Start", "file": "scenes/start.json"}]})";
    std::ofstream(dir / "content" / "scenes" / "start.json") << R"({"objects": [{"components": [{"type": "Nope"}]}]})";
    // The first line is valid and "soon" on the second is no time, hence run.vxs:2 below.
    const ProcessResult r = play("at 0.5s key press Return\nat soon quit\n", {"--content-dir", (dir / "content").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("run.vxs:2"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("unknown component type"), std::string::npos) << "the scene was never loaded: " << r.output;
}

} // namespace
} // namespace velox::test
