// The screen settings kept between runs: a choice survives a restart, a damaged file is
// kept aside and the defaults are used, command-line window options are not kept.
#include "engine/core/regular_file.h"
#include "engine/services/application.h"
#include "engine/services/settings_file.h"
#include "support/scratch_dir.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velox::test {
namespace {

namespace fs = std::filesystem;

/// One run of the game: an application over the headless display, keeping its settings
/// in `dir`.
struct GameRun {
    explicit GameRun(const fs::path& dir) {
        app = &world.engine.setService(std::make_unique<Application>(world.engine, nullptr));
        auto file = std::make_unique<SettingsFile>(world.engine.log(), dir.string());
        stored = file->load();
        app->keepSettingsIn(std::move(file), stored);
    }
    TestWorld world;
    Application* app = nullptr;
    DisplaySettings stored;
};

TEST(SettingsFile, ChoicesSurviveARestart) {
    ScratchDir dir("velox-settings");
    {
        GameRun first(dir.path());
        EXPECT_EQ(first.stored, DisplaySettings{}) << "nothing kept on a first run";
        EXPECT_EQ(first.app->qualityLevel(), 2);
        first.app->setQualityLevel(0);
        ASSERT_TRUE(first.app->setResolution(1600, 900, true));
    }
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json.tmp"));
    GameRun second(dir.path());
    EXPECT_EQ(second.stored, (DisplaySettings{0, 1600, 900, true}));
    EXPECT_EQ(second.app->qualityLevel(), 0);
    EXPECT_EQ(second.app->quality().name, "Low");
    // Applying what was kept writes nothing new; a later choice keeps the resolution.
    second.app->setQualityLevel(1);
    GameRun third(dir.path());
    EXPECT_EQ(third.stored, (DisplaySettings{1, 1600, 900, true}));
    // A level for one run only (the command line) is never kept, not even by a later
    // choice of resolution.
    third.app->setQualityLevel(2, true, false);
    EXPECT_EQ(third.app->qualityLevel(), 2);
    ASSERT_TRUE(third.app->setResolution(800, 600, false));
    GameRun fourth(dir.path());
    EXPECT_EQ(fourth.stored, (DisplaySettings{1, 800, 600, false}));
}

TEST(SettingsFile, ADamagedFileIsKeptAsideAndTheDefaultsUsed) {
    const char* damaged[] = {
        "{\"qualityLevel\": 1, \"width\": 16",             // truncated
        "[1, 2]",                                          // not an object
        "{\"qualityLevel\": \"High\"}",                    // wrong type
        "{\"width\": 1280}",                               // a width without a height
        "{\"width\": -5, \"height\": 720}",                // out of range
        "{\"qualityLevel\": 1, \"fullScreen\": \"yes\"}",  // not a boolean
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        ScratchDir dir("velox-settings-bad");
        std::ofstream(dir.path() / "settings.json") << text;
        GameRun run(dir.path());
        EXPECT_EQ(run.stored, DisplaySettings{});
        EXPECT_EQ(run.app->qualityLevel(), 2);
        EXPECT_FALSE(fs::exists(dir.path() / "settings.json"));
        std::string kept, problem;
        ASSERT_EQ(readRegularFile((dir.path() / "settings.json.corrupt").string(), kept, problem), FileRead::Read);
        EXPECT_EQ(kept, text) << "the damaged file is kept as it was";
        EXPECT_TRUE(run.world.logged((dir.path() / "settings.json").string())) << "the log names the file";
        // The next choice writes a good file again.
        run.app->setQualityLevel(1);
        EXPECT_EQ(SettingsFile(run.world.engine.log(), dir.path().string()).load().qualityLevel, 1);
    }
}

TEST(SettingsFile, ALevelBeyondTheListIsClampedAndAGoodFileReadsBack) {
    ScratchDir dir("velox-settings-clamp");
    std::ofstream(dir.path() / "settings.json") << R"({"qualityLevel": 9, "width": 800, "height": 600, "fullScreen": false})";
    GameRun run(dir.path());
    EXPECT_EQ(run.stored, (DisplaySettings{9, 800, 600, false}));
    EXPECT_EQ(run.app->qualityLevel(), 2);
    EXPECT_EQ(run.app->keptSettings().qualityLevel, 2);
    EXPECT_TRUE(fs::exists(dir.path() / "settings.json"));
}

} // namespace
} // namespace velox::test
