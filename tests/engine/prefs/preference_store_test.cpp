/*
 * Runs a preference store against real files in a scratch directory and checks the values it
 * returns, the files it leaves behind and the lines it logs. Most tests put files in place by hand
 * or save through one store, then open a second store on the same directory, so that what is
 * compared has come from disk and not from memory. All stores a test opens through the fixture
 * share one log, so line counts add up across them. The later tests also change the process's file
 * size limit or the thread's file-system user; small guard objects put these back, so the blocks
 * they live in decide which steps run restricted.
 */
#include "engine/prefs/preference_store.h"
#include "support/scratch_dir.h"

#include "support/test_world.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velox::test {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setQuiet(true);
        // The line arrives as a view, so it is copied into a string to outlast the callback.
        log.setObserver([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    // Drops the result of open(), so tests that expect a refusal build the store themselves. Each
    // call reads the directory afresh, which makes it the way to see what a save really wrote.
    std::unique_ptr<PreferenceStore> openStore() {
        auto s = std::make_unique<PreferenceStore>(log, dir.string());
        s->open();
        return s;
    }
    // A file that is missing or cannot be opened reads as an empty string, not as an error.
    std::string read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces any earlier content. The stream is a temporary that closes at the end of the
    // statement, so the text is in the file before the next step opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // Counts lines, not occurrences: a line that holds the fragment twice still adds one.
    int countLines(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
        return n;
    }

    // Must stay above `dir`, whose initialiser asks it for the path; members are initialised in
    // the order they are declared.
    ScratchDir scratch{"velox-prefs"};
    fs::path dir = scratch.path();
    Log log;
    std::vector<std::string> lines;
};

TEST_F(PreferenceStoreTest, EachTypeRoundTripsThroughTheFile) {
    {
        auto s = openStore();
        s->setInt("HowManyPlayers", 2);
        // The lowest int, written as a subtraction because 2147483648 on its own does not fit an
        // int.
        s->setInt("Negative", -2147483647 - 1);
        // 0.3 has no exact binary form, so the exact comparison below fails if the file holds too
        // few digits.
        s->setFloat("GlobalVolume", 0.3f);
        s->setFloat("Whole", 1.0f);
        s->setString("Which_GameMode", "TimeTrial");
        s->setString("Unicode", "Zoë \"quoted\" \\ ");
        ASSERT_TRUE(s->save());
    }
    // The first store is gone by now, so these values can only come from the file.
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
    // The key is still present, but as a string, so the int read falls back to the default passed
    // in.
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
    // Puts both keys on disk first; without this, the last check would pass even if clearing never
    // reached the file.
    s->save();
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("a"));
    s->save();
    EXPECT_FALSE(openStore()->hasKey("b"));
}

TEST_F(PreferenceStoreTest, WritesWaitForTheEndOfTheFrame) {
    TestWorld w;
    // Installed as an engine service so that stepping a frame reaches it; the test itself never
    // calls save().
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
    // The backup runs one save behind: the first save writes 1 with nothing to back up, the second
    // moves 1 to the backup and writes 2.
    s->setInt("v", 2);
    s->save();
    EXPECT_NE(read("prefs.json.bak").find("\"v\": 1"), std::string::npos);
    EXPECT_NE(read("prefs.json").find("\"v\": 2"), std::string::npos);
}

// One way for the whole file to be unreadable. The stream operator makes the test output show the
// name instead of raw bytes.
struct Damage {
    const char* name;
    std::string text;
    friend std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }
};

class DamagedFile : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

// The backup holds a value that none of the damaged texts contain, so reading 2 proves where it
// came from.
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
    // Opens the file just written, which must now hold the recovered value without help from the
    // backup.
    EXPECT_EQ(openStore()->getInt("HowManyPlayers"), 2);
    EXPECT_EQ(read("prefs.json.corrupt"), GetParam().text);
}

// The last two are well-formed JSON, but their numbers exceed a double's range (about 1.8e308),
// and that spoils the whole file. A number that fits a double but not a float, such as 1e39, costs
// just its own key and belongs in the OneBadKey table.
INSTANTIATE_TEST_SUITE_P(Table, DamagedFile,
                         ::testing::Values(Damage{"Truncated", "{\n  \"GlobalVolume\": 0.5,\n  \"Which_Ga"},
                                           Damage{"NotJson", "\x01\x02garbage"},
                                           Damage{"NotAnObject", "[1, 2, 3]"},
                                           Damage{"NumberOverflowsADouble", "{\"CurrentScore\": 1e99999}"},
                                           Damage{"FourHundredDigits", "{\"CurrentScore\": " + std::string(400, '9') + "}"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One value the store cannot take costs that key only, never the others.
struct BadKey {
    const char* name;
    // Pasted into the file without quotes, so `true` becomes a JSON boolean and `{"x": 1}` an
    // object.
    const char* value; // of "CurrentScore"
    // The text the log line must carry straight after the key's name.
    const char* problem;
    friend std::ostream& operator<<(std::ostream& os, const BadKey& b) { return os << b.name; }
};

class OneBadKey : public PreferenceStoreTest, public ::testing::WithParamInterface<BadKey> {};

TEST_P(OneBadKey, KeepsEveryOtherKeyNamesTheBadOneAndSetsTheFileAside) {
    write("prefs.json.bak", "{\n  \"CurrentScore\": 7,\n  \"HowManyPlayers\": 2\n}\n");
    // The bad key sits between two good ones, so the test shows that reading goes on past it as
    // well as keeping what came before.
    const std::string text = std::string("{\n  \"GlobalVolume\": 0.5,\n  \"CurrentScore\": ") + GetParam().value +
                             ",\n  \"Which_GameMode\": \"TimeTrial\"\n}\n";
    write("prefs.json", text);
    auto s = openStore();
    EXPECT_FLOAT_EQ(s->getFloat("GlobalVolume"), 0.5f);
    EXPECT_EQ(s->getString("Which_GameMode"), "TimeTrial");
    EXPECT_EQ(s->getInt("CurrentScore"), 7) << "the bad key takes the backup's value";
    // This key is in the backup alone. The backup fills in the bad key and nothing else, or values
    // dropped since the last save would come back.
    EXPECT_FALSE(s->hasKey("HowManyPlayers")) << "keys the file no longer has stay gone";
    EXPECT_EQ(countLines("key \"CurrentScore\": " + std::string(GetParam().problem)), 1);
    EXPECT_EQ(read("prefs.json.corrupt"), text);
    ASSERT_TRUE(s->save());
    auto reopened = openStore();
    EXPECT_EQ(reopened->values(), s->values());
    // The reopened store logs to the same place, so a count still at one means it had no complaint
    // of its own.
    EXPECT_EQ(countLines("cannot take"), 1) << "the rewritten file reads cleanly";
}

// Several values sit just outside a limit: 2147483648 and -2147483649 are one step beyond an int,
// and -3.5e38 is just past the largest float, about 3.4e38. 18446744073709551615 fits only an
// unsigned 64-bit integer and would turn into -1 if it were cast to a signed one.
INSTANTIATE_TEST_SUITE_P(Table, OneBadKey,
                         ::testing::Values(BadKey{"UnsignedMax", "18446744073709551615", "integer out of range"},
                                           BadKey{"JustPastInt", "2147483648", "integer out of range"},
                                           BadKey{"IntTooLarge", "99999999999", "integer out of range"},
                                           BadKey{"IntTooSmall", "-2147483649", "integer out of range"},
                                           BadKey{"FloatTooLarge", "1e39", "number out of float range"},
                                           BadKey{"FloatTooSmall", "-3.5e38", "number out of float range"},
                                           BadKey{"Boolean", "true", "not an int, float or string"},
                                           BadKey{"Nested", "{\"x\": 1}", "not an int, float or string"},
                                           BadKey{"Null", "null", "not an int, float or string"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The accepted side of the limits tested above, where nothing at all may be logged.
TEST_F(PreferenceStoreTest, TheLimitsOfEachTypeStillRead) {
    write("prefs.json", "{\"a\": 2147483647, \"b\": -2147483648, \"c\": 3.4e38, \"d\": -3.4e38, \"e\": 1e-50}");
    auto s = openStore();
    EXPECT_EQ(s->getInt("a"), 2147483647);
    EXPECT_EQ(s->getInt("b"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(s->getFloat("c"), 3.4e38f);
    EXPECT_FLOAT_EQ(s->getFloat("d"), -3.4e38f);
    // The default of 9 tells the two outcomes apart: 0 means the key was read and rounded down, 9
    // would mean it was dropped.
    EXPECT_EQ(s->getFloat("e", 9.f), 0.f) << "too small for a float is zero, not an error";
    EXPECT_TRUE(lines.empty());
}

// Whatever sits at prefs.json that is not a regular file is refused at once (a pipe
// would block the start forever) and kept aside like a damaged file.
struct Oddity {
    const char* name;
    // Puts the odd entry at the given path. A plain function pointer, so the lambdas in the table
    // cannot capture anything.
    void (*make)(const fs::path& file);
    const char* problem;
    // The type of the entry itself, without following links: the device case expects a symlink,
    // because the link is moved aside and not its target.
    fs::file_type keptAs;
    friend std::ostream& operator<<(std::ostream& os, const Oddity& o) { return os << o.name; }
};

class NotARegularFile : public PreferenceStoreTest, public ::testing::WithParamInterface<Oddity> {};

TEST_P(NotARegularFile, IsRefusedWithoutBlockingKeptAsideAndTheGameWritesAgain) {
    write("prefs.json.bak", "{\n  \"HowManyPlayers\": 2\n}\n");
    GetParam().make(dir / "prefs.json");
    // Built directly because the result of open() is checked here.
    PreferenceStore s(log, dir.string());
    EXPECT_FALSE(s.open());
    EXPECT_EQ(s.getInt("HowManyPlayers"), 2) << "started from the backup";
    EXPECT_EQ(countLines((dir / "prefs.json").string() + " are damaged (" + GetParam().problem + ")"), 1);
    EXPECT_EQ(fs::symlink_status(dir / "prefs.json.corrupt").type(), GetParam().keptAs);
    s.setInt("CurrentScore", 5);
    ASSERT_TRUE(s.save());
    // Looks at the entry itself again: a save that had written through a leftover link would fail
    // this check.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prefs.json")));
    EXPECT_EQ(openStore()->getInt("CurrentScore"), 5);
}

// The directory has something inside, so it cannot simply be removed as an empty one. The relative
// link targets resolve within the data directory, which makes the loop a link to itself. Reading
// the device would never reach an end.
INSTANTIATE_TEST_SUITE_P(
    Table, NotARegularFile,
    ::testing::Values(
        Oddity{"Directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "is a directory", fs::file_type::directory},
        Oddity{"Pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "is a pipe", fs::file_type::fifo},
        Oddity{"LinkToNothing", [](const fs::path& f) { fs::create_symlink("nowhere.json", f); }, "is a link to nothing",
               fs::file_type::symlink},
        Oddity{"LinkLoop", [](const fs::path& f) { fs::create_symlink("prefs.json", f); }, "is a loop of links", fs::file_type::symlink},
        Oddity{"Device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is a device", fs::file_type::symlink}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, TempFileNameTakenByAPipeOrALinkIsReplacedNotWrittenThrough) {
    // Opening a pipe for writing blocks until someone reads it, so a save that used this entry as
    // it stands would hang.
    ASSERT_EQ(::mkfifo((dir / "prefs.json.tmp").c_str(), 0644), 0);
    write("elsewhere", "keep me");
    fs::create_symlink(dir / "elsewhere", dir / "prefs.json.bak.tmp");
    auto s = openStore();
    s->setInt("a", 1);
    ASSERT_TRUE(s->save());
    // A second save is needed to reach the backup's temp file, since the first has no earlier file
    // to back up.
    s->setInt("a", 2);
    ASSERT_TRUE(s->save()) << "the backup's temp file too";
    EXPECT_EQ(read("elsewhere"), "keep me");
    EXPECT_EQ(openStore()->getInt("a"), 2);
}

TEST_F(PreferenceStoreTest, DamagedFileWithoutBackupStartsEmptyAndASecondDamageKeepsTheFirst) {
    write("prefs.json", "{ broken");
    auto s = openStore();
    EXPECT_TRUE(s->values().empty());
    write("prefs.json", "{ broken again");
    // Opened just for its effect on the files: the damaged one must move to a new name because the
    // first is taken.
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
    // Opening must take no notice of the temp file: nothing was wrong with the good file, so
    // nothing is set aside.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
    s->setString("Which_GameMode", "TimeTrial");
    EXPECT_TRUE(s->save()) << "a stale temp file does not block the next save";
    EXPECT_EQ(openStore()->getString("Which_GameMode"), "TimeTrial");
}

/// Limits the size of files this process may write, for the duration of a test.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the limit raises this signal, which ends the process by default. Ignored,
        // it lets the write fail with an error the store can handle, so it has to be set before
        // the limit drops.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved;
        // Lowers just the soft limit; the hard one stays, so the destructor may raise it again
        // without special rights.
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    // Lifts the limit before restoring the signal handler, so no write can meet the low limit with
    // the default action back in place.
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
        // 64 bytes cannot hold the 500-character value, so each save in this block fails partway.
        // Reading is not limited, so stores can still be opened.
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
    // The limit is gone, but the store waits for a change before it tries again. That save must
    // also carry the long string set while writes were failing.
    s->setInt("CurrentScore", 61235);
    s->endFrame();
    EXPECT_FALSE(s->hasUnsavedChanges());
    auto reopened = openStore();
    EXPECT_EQ(reopened->getString("Track_01_Lead").size(), 500u);
    EXPECT_EQ(reopened->getInt("CurrentScore"), 61235);
}

/// Makes file permissions apply to this thread even when the tests run as root (root's
/// file powers drop while its file-system user is someone else).
struct WithoutRootPowers {
    WithoutRootPowers() { become(65534); }
    ~WithoutRootPowers() { become(0); }
    // Changes the file-system ids and leaves the effective user as root, so the check still passes
    // on the way back and become(0) can undo an earlier call. Does nothing when the tests do not
    // run as root.
    static void become(unsigned id) {
        if (::geteuid() != 0) return;
        ::setfsgid(id);
        ::setfsuid(id);
    }
};

TEST_F(PreferenceStoreTest, ReadOnlyDataDirectoryKeepsTheFileSaysSoOnceAndWritesWhenItCan) {
    write("prefs.json", "{\n  \"CurrentScore\": 1\n}\n");
    fs::permissions(dir / "prefs.json", fs::perms::owner_all | fs::perms::others_read);
    const std::string good = read("prefs.json");
    // Others may list and enter the directory but not create or rename anything in it. Set before
    // root's powers drop, since changing the mode needs them or ownership.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    {
        WithoutRootPowers nobody;
        auto s = openStore();
        EXPECT_EQ(s->getInt("CurrentScore"), 1);
        s->setInt("CurrentScore", 2);
        s->endFrame();
        s->setInt("CurrentScore", 3);
        s->endFrame();
        EXPECT_EQ(countLines("could not write preferences"), 1);
        EXPECT_EQ(read("prefs.json"), good);
    }
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_all);
    // Dropped again after the directory is opened up, so the save succeeds through the permission
    // bits and not through root. The file itself is still read-only to others, so it has to be
    // replaced, not written in place.
    WithoutRootPowers nobody;
    auto s = openStore();
    s->setInt("CurrentScore", 4);
    EXPECT_TRUE(s->save());
    EXPECT_EQ(openStore()->getInt("CurrentScore"), 4);
}

TEST_F(PreferenceStoreTest, DataDirectoryThatCanBeListedButNotEnteredIsNeverWrittenOver) {
    write("prefs.json", "{\n  \"CurrentScore\": 1\n}\n");
    fs::permissions(dir / "prefs.json", fs::perms::owner_all | fs::perms::others_read);
    const std::string unread = read("prefs.json");
    // Read without execute: names can be listed, but no file inside can be opened or created.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_write);
    WithoutRootPowers nobody;
    PreferenceStore s(log, dir.string());
    EXPECT_FALSE(s.open());
    EXPECT_EQ(countLines("Permission denied"), 1);
    s.setInt("CurrentScore", 2);
    EXPECT_FALSE(s.save());
    s.setInt("CurrentScore", 3);
    s.endFrame();
    EXPECT_EQ(countLines("could not write preferences"), 1);
    // Once the directory can be entered, the file never read goes aside, then the write.
    WithoutRootPowers::become(0);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_all);
    // Back to the ordinary user for the save. The guard above is still alive and restores root
    // when the test ends.
    WithoutRootPowers::become(65534);
    s.setInt("CurrentScore", 4);
    ASSERT_TRUE(s.save());
    // The store's values never took this file into account, so writing over it would have lost its
    // contents.
    EXPECT_EQ(read("prefs.json.corrupt"), unread);
    EXPECT_EQ(openStore()->getInt("CurrentScore"), 4);
}

TEST_F(PreferenceStoreTest, DataDirectoryThatVanishesIsMadeAgainAtTheNextSave) {
    auto s = openStore();
    s->setString("Which_GameMode", "Arcade");
    ASSERT_TRUE(s->save());
    fs::remove_all(dir);
    s->setInt("CurrentScore", 9);
    ASSERT_TRUE(s->save());
    auto reopened = openStore();
    // Set before the directory was removed, so it can only come from memory: a save writes every
    // value, not just the changed ones.
    EXPECT_EQ(reopened->getString("Which_GameMode"), "Arcade");
    EXPECT_EQ(reopened->getInt("CurrentScore"), 9);
}

} // namespace
} // namespace velox::test
