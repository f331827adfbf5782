#include "engine/prefs/preference_store.h"
#include "support/scratch_dir.h"

#include "support/test_world.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace velox::test {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setQuiet(true);
        log.setObserver([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    std::unique_ptr<PreferenceStore> openStore() {
        auto s = std::make_unique<PreferenceStore>(log, dir.string());
        s->open();
        return s;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    int countLines(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
        return n;
    }

    ScratchDir scratch{"velox-prefs"};
    fs::path dir = scratch.path();
    Log log;
    std::vector<std::string> lines;
};

TEST_F(PreferenceStoreTest, EachTypeRoundTripsThroughTheFile) {
    {
        auto s = openStore();
        s->setInt("HowManyPlayers", 2);
        s->setInt("Negative", -2147483647 - 1);
        s->setFloat("GlobalVolume", 0.3f);
        s->setFloat("Whole", 1.0f);
        s->setString("Which_GameMode", "TimeTrial");
        s->setString("Unicode", "Zoë \"quoted\" \\ ");
        ASSERT_TRUE(s->save());
    }
    auto s = openStore();
    EXPECT_EQ(s->getInt("HowManyPlayers"), 2);
    EXPECT_EQ(s->getInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(s->getFloat("GlobalVolume"), 0.3f) << "a float reads back bit for bit";
    EXPECT_EQ(s->getFloat("Whole"), 1.0f);
    EXPECT_EQ(s->getInt("Whole", 9), 9) << "1.0 stays a float, not an int";
    EXPECT_EQ(s->getString("Which_GameMode"), "TimeTrial");
    EXPECT_EQ(s->getString("Unicode"), "Zoë \"quoted\" \\ ");
}

TEST_F(PreferenceStoreTest, AWriteReplacesTheValueAndItsType) {
    auto s = openStore();
    s->setInt("k", 5);
    s->setString("k", "five");
    EXPECT_EQ(s->getInt("k", -1), -1);
    EXPECT_EQ(s->getString("k"), "five");
    s->setFloat("k", 5.5f);
    EXPECT_EQ(s->getString("k", "none"), "none");
    EXPECT_FLOAT_EQ(s->getFloat("k"), 5.5f);
}

TEST_F(PreferenceStoreTest, AbsentKeysReadTheirDefaults) {
    auto s = openStore();
    EXPECT_FALSE(s->hasKey("LastTableLoaded"));
    EXPECT_EQ(s->getInt("LastTableLoaded"), 0);
    EXPECT_EQ(s->getFloat("GlobalVolume"), 0.f);
    EXPECT_EQ(s->getString("PP_1_Desktop_Left"), "");
    EXPECT_EQ(s->getFloat("GlobalVolume", 1.f), 1.f);
    s->setString("PP_1_Desktop_Left", "");
    EXPECT_TRUE(s->hasKey("PP_1_Desktop_Left")) << "an empty string is still present";
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreAndTheFile) {
    auto s = openStore();
    s->setInt("a", 1);
    s->setString("b", "x");
    s->save();
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("a"));
    s->save();
    EXPECT_FALSE(openStore()->hasKey("b"));
}

TEST_F(PreferenceStoreTest, WritesWaitForTheEndOfTheFrame) {
    TestWorld w;
    auto& s = w.engine.setService(std::make_unique<PreferenceStore>(w.engine.log(), dir.string()));
    s.open();
    s.setInt("WeAreOnTrack", 1);
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    w.stepFrames(1);
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    EXPECT_FALSE(s.hasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, SavingKeepsThePreviousGoodFileAsBackup) {
    auto s = openStore();
    s->setInt("v", 1);
    s->save();
    s->setInt("v", 2);
    s->save();
    EXPECT_NE(read("prefs.json.bak").find("\"v\": 1"), std::string::npos);
    EXPECT_NE(read("prefs.json").find("\"v\": 2"), std::string::npos);
}

struct Damage {
    const char* name;
    const char* text;
    friend std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }
};

class DamagedFile : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsKeptAsideReportedAndTheBackupUsed) {
    write("prefs.json.bak", "{\n  \"HowManyPlayers\": 2\n}\n");
    write("prefs.json", GetParam().text);
    auto s = openStore();
    EXPECT_EQ(read("prefs.json.corrupt"), GetParam().text) << "what could not be read is never lost";
    EXPECT_EQ(s->getInt("HowManyPlayers"), 2) << "started from the backup";
    EXPECT_EQ(countLines((dir / "prefs.json").string() + " are damaged"), 1);
    EXPECT_EQ(countLines("prefs.json.corrupt"), 1);
    // The recovered values become the new file; the damaged one stays aside.
    ASSERT_TRUE(s->save());
    EXPECT_EQ(openStore()->getInt("HowManyPlayers"), 2);
    EXPECT_EQ(read("prefs.json.corrupt"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFile,
                         ::testing::Values(Damage{"Truncated", "{\n  \"GlobalVolume\": 0.5,\n  \"Which_Ga"},
                                           Damage{"NotJson", "\x01\x02garbage"},
                                           Damage{"NotAnObject", "[1, 2, 3]"},
                                           Damage{"BooleanValue", "{\"accept\": true}"},
                                           Damage{"NestedValue", "{\"accept\": {\"x\": 1}}"},
                                           Damage{"IntTooLarge", "{\"CurrentScore\": 99999999999}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, DamagedFileWithoutBackupStartsEmptyAndASecondDamageKeepsTheFirst) {
    write("prefs.json", "{ broken");
    auto s = openStore();
    EXPECT_TRUE(s->values().empty());
    write("prefs.json", "{ broken again");
    openStore();
    EXPECT_EQ(read("prefs.json.corrupt"), "{ broken");
    EXPECT_EQ(read("prefs.json.corrupt2"), "{ broken again");
}

TEST_F(PreferenceStoreTest, CrashBetweenTempFileAndRenameLeavesTheOldFileReadable) {
    {
        auto s = openStore();
        s->setString("Which_GameMode", "Arcade");
        s->save();
    }
    // What a crash leaves: a half-written temp file beside the good one.
    write("prefs.json.tmp", "{\n  \"Which_GameMode\": \"Time");
    auto s = openStore();
    EXPECT_EQ(s->getString("Which_GameMode"), "Arcade");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
    s->setString("Which_GameMode", "TimeTrial");
    EXPECT_TRUE(s->save()) << "a stale temp file does not block the next save";
    EXPECT_EQ(openStore()->getString("Which_GameMode"), "TimeTrial");
}

/// Limits the size of files this process may write, for the duration of a test.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

TEST_F(PreferenceStoreTest, FailedWriteKeepsTheOldFileLogsOnceAndRetriesOnTheNextChange) {
    auto s = openStore();
    s->setString("LastTimeTrialPlayer", "ANN");
    ASSERT_TRUE(s->save());
    const std::string good = read("prefs.json");
    {
        FileSizeLimit limit(64);
        s->setString("Track_01_Lead", std::string(500, 'x'));
        EXPECT_FALSE(s->save());
        s->endFrame(); // no retry without a change
        s->endFrame();
        EXPECT_EQ(read("prefs.json"), good);
        EXPECT_EQ(openStore()->getString("LastTimeTrialPlayer"), "ANN");
        EXPECT_EQ(countLines("could not write preferences"), 1);
        s->setInt("CurrentScore", 61234);
        s->endFrame(); // retried, fails again, still one line
        EXPECT_EQ(countLines("could not write preferences"), 1);
    }
    EXPECT_TRUE(s->hasUnsavedChanges());
    s->setInt("CurrentScore", 61235);
    s->endFrame();
    EXPECT_FALSE(s->hasUnsavedChanges());
    auto reopened = openStore();
    EXPECT_EQ(reopened->getString("Track_01_Lead").size(), 500u);
    EXPECT_EQ(reopened->getInt("CurrentScore"), 61235);
}

} // namespace
} // namespace velox::test
