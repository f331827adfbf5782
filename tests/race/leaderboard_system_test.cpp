/*
 * Drives a LeaderboardSystem through its public methods and checks what it shows in its labels and
 * what it writes to the preference store. BoardWorld supplies the scene; a test puts its
 * preferences and fields in place, runs one frame with start(), then calls the board and reads the
 * texts back. Name entry, validation and display meet in one comma-separated record per track, so
 * the tests compare that record as exact text as well as through the board's columns. The last
 * tests cover the ordering of times and records that don't read cleanly.
 */
#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "frontend/main_menu.h"
#include "race/leaderboard_record.h"
#include "race/leaderboard_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velox::test {
namespace {

/// A name-entry page and a board: the wheel's nine labels over a small alphabet, the name
/// label and the four board columns, in a scene named "Test" (record key "Test_Lead").
struct BoardWorld {
    BoardWorld() {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        world.create("EventSystem");
        Object& o = world.create("LeaderboardSystem");
        board = &o.addComponent<LeaderboardSystem>();
        // Eleven entries, so wheel positions run from 0 to 10 and wrap modulo 11. The empty last
        // entry stands for the space and sits at position 10.
        board->arrChara = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", ""};
        // Order matters here: label j shows the character j places after the wheel position, and
        // label 4 is the one AddLetter takes.
        for (int j = 0; j < 9; ++j) board->txt_Center.push_back(&label("Txt_Letter_" + std::to_string(j)));
        board->txt_PlayerName = &label("Txt_PlayerName");
        board->txt_Leaderboard_Score = &label("Txt_Leaderboard_Score");
        board->txt_OnLeaderboard_LCD_Name = &label("Title");
        board->txt_OnLeaderboard_Name = &label("Names");
        board->txt_OnLeaderboard_Position = &label("Positions");
        board->txt_OnLeaderboard_Score = &label("Times");
        board->txt_OnLeaderboard_Loop = &label("Spare");
    }
    Text& label(const std::string& name) { return world.create(name).addComponent<Text>(); }
    // One frame is enough for the board to fill the wheel and the name label. StartChara and the
    // stored player name therefore have to be set before this call.
    void start() { world.stepFrames(1); }
    std::string name() const { return board->txt_PlayerName->text; }
    std::string record() const { return prefs->getString("Test_Lead"); }
    /// The cells of a board column, without their colour tags.
    static std::vector<std::string> cells(const Text& column) {
        std::vector<std::string> out;
        const std::string open = "<color=#FFFFFFFF>", close = "\n</color>";
        // Each pass takes one cell: the opening tag, the text, then a newline and the closing tag.
        // An empty cell still counts as a cell, while an empty column skips the loop and gives an
        // empty list. A cell that is never closed ends the scan, so the caller sees too few cells.
        for (std::size_t at = 0; at < column.text.size();) {
            EXPECT_EQ(column.text.compare(at, open.size(), open), 0) << column.text;
            const std::size_t end = column.text.find(close, at);
            if (end == std::string::npos) break;
            out.push_back(column.text.substr(at + open.size(), end - at - open.size()));
            at = end + close.size();
        }
        return out;
    }

    TestWorld world;
    // The pointers below don't own anything: the engine holds the store and the world holds the
    // board, so they are valid only as long as the world above.
    PreferenceStore* prefs = nullptr;
    LeaderboardSystem* board = nullptr;
};

TEST(LeaderboardNameEntry, SpellsANameOnTheWheel) {
    BoardWorld w;
    w.start();
    // No stored name: the placeholder, which the first letter replaces.
    EXPECT_EQ(w.name(), "-");
    // Wheel at 0: label 4 (the selectable one) shows the fifth letter.
    EXPECT_EQ(w.board->txt_Center[0]->text, "A");
    EXPECT_EQ(w.board->txt_Center[4]->text, "E");
    w.board->AddLetter();
    EXPECT_EQ(w.name(), "E");
    // One step forwards moves the wheel to 1 and label 4 to index 5, F. The two steps back go
    // through 0 to 10, where label 4 shows index (10 + 4) % 11 = 3, D.
    w.board->Display_Next_Letter();
    w.board->AddLetter();
    w.board->Display_Last_Letter();
    w.board->Display_Last_Letter();
    w.board->AddLetter();
    EXPECT_EQ(w.name(), "EFD");
    // The empty alphabet entry is a space.
    for (int i = 0; i < 7; ++i) w.board->Display_Next_Letter();
    EXPECT_EQ(w.board->SelectedLetter(), "");
    w.board->AddLetter();
    w.board->Display_Next_Letter();
    w.board->AddLetter();
    EXPECT_EQ(w.name(), "EFD A");
    // A sixth letter is refused.
    w.board->AddLetter();
    EXPECT_EQ(w.name(), "EFD A");
    // Removing every character leaves the placeholder again.
    for (int i = 0; i < 4; ++i) w.board->SupprLetter();
    EXPECT_EQ(w.name(), "E");
    w.board->SupprLetter();
    EXPECT_EQ(w.name(), "-");
    // Deleting from the placeholder must leave it alone rather than empty the label.
    w.board->SupprLetter();
    EXPECT_EQ(w.name(), "-");
}

TEST(LeaderboardNameEntry, TheWheelWrapsBothWays) {
    struct Case {
        int startChara;
        int forwards; // negative: turns back
        int cmpt;
        const char* label0;
    };
    const Case cases[] = {
        {0, -1, 10, ""},  // back from the first character to the last (the space)
        {-1, 0, 10, ""},  // a negative start is the last character
        {-1, 1, 0, "A"},  // forwards from the last to the first
        {3, 8, 0, "A"},   // 3 + 8 = 11 wraps to 0
        {0, -12, 10, ""}, // twelve back is one back
    };
    for (const Case& c : cases) {
        BoardWorld w;
        // Set before the first frame, because the board takes its starting position from it then.
        w.board->StartChara = c.startChara;
        w.start();
        // Only one of these two loops turns the wheel: for a negative count the first ends at
        // once, for a positive count the second does.
        for (int i = 0; i < c.forwards; ++i) w.board->Display_Next_Letter();
        for (int i = 0; i < -c.forwards; ++i) w.board->Display_Last_Letter();
        EXPECT_EQ(w.board->cmpt, c.cmpt) << c.startChara << " " << c.forwards;
        EXPECT_EQ(w.board->txt_Center[0]->text, c.label0) << c.startChara << " " << c.forwards;
        // The neighbouring label must wrap too: at position 10 it shows index 11 % 11 = 0, A.
        EXPECT_EQ(w.board->txt_Center[1]->text, w.board->arrChara[(c.cmpt + 1) % 11]);
        EXPECT_EQ(w.board->SelectedLetter(), w.board->txt_Center[4]->text);
    }
}

TEST(LeaderboardNameEntry, StartsFromTheLastPlayersName) {
    struct Case {
        const char* stored; // nullptr: absent
        const char* shown;
        bool logged;
    };
    const Case cases[] = {
        {nullptr, "-", false},
        {"ABC", "ABC", false},
        {"", "", false},
        {"AB,CD", "-", true},  // a comma would break the record
        {"ABCDEF", "-", true}, // longer than a name can be
    };
    for (const Case& c : cases) {
        BoardWorld w;
        // A null case leaves the key unwritten, which is not the same as storing an empty name:
        // the absent key shows the placeholder, the empty name shows as empty, and neither is
        // logged.
        if (c.stored) w.prefs->setString(PrefKeys::LastTimeTrialPlayer, c.stored);
        w.start();
        EXPECT_EQ(w.name(), c.shown) << (c.stored ? c.stored : "(absent)");
        // A refused name is reported with its key, so the log check must match the two refused
        // cases and no others.
        EXPECT_EQ(w.world.logged(PrefKeys::LastTimeTrialPlayer), c.logged) << (c.stored ? c.stored : "(absent)");
    }
}

TEST(LeaderboardValidation, AppendsOneEntryInTheStoredForm) {
    BoardWorld w;
    w.prefs->setInt(PrefKeys::CurrentScore, 83250);
    w.start();
    w.board->txt_PlayerName->setText("ABC");
    w.board->InitPlayerScore();
    // 83250 ms is 1 minute (60000), 23 seconds (23000) and 250 ms.
    EXPECT_EQ(w.board->txt_Leaderboard_Score->text, "01:23:250");
    w.board->Validate();
    // An entry is name, time, an empty field and the time again, each followed by a comma. That
    // closing comma lets the next entry be appended directly.
    EXPECT_EQ(w.record(), "ABC,83250,,83250,");
    EXPECT_EQ(w.prefs->getString(PrefKeys::LastTimeTrialPlayer), "ABC");
    // Validating again appends an identical entry; the placeholder is stored like a name.
    w.board->Validate();
    w.board->txt_PlayerName->setText("-");
    w.prefs->setInt(PrefKeys::CurrentScore, 5000);
    // The score is read from the preferences at validation: 5000 reaches the record although
    // InitPlayerScore isn't called again.
    w.board->Validate();
    EXPECT_EQ(w.record(), "ABC,83250,,83250,ABC,83250,,83250,-,5000,,5000,");
    EXPECT_EQ(w.prefs->getString(PrefKeys::LastTimeTrialPlayer), "-");
}

TEST(LeaderboardBoard, ShowsTheBestFiftyAndKeepsEveryEntry) {
    BoardWorld w;
    w.board->MaxScoreDisplay = 50;
    // 60 entries stored worst first: 160 s down to 101 s, with 83.25 s in the middle.
    std::string stored;
    for (int i = 0; i < 60; ++i) {
        // Entry 30 would have been 130000 ms; giving it the best time puts the winner in the
        // middle of the record, so only real sorting brings it to the top.
        const int millis = i == 30 ? 83250 : 160000 - 1000 * i;
        stored += LeaderboardEntryText(std::string("P").append(std::to_string(i)), millis);
    }
    w.prefs->setString("Test_Lead", stored);
    w.start();
    w.board->ShowBoard("Test", "First circuit");
    EXPECT_EQ(w.board->txt_OnLeaderboard_LCD_Name->text, "First circuit");
    const auto names = BoardWorld::cells(*w.board->txt_OnLeaderboard_Name);
    const auto times = BoardWorld::cells(*w.board->txt_OnLeaderboard_Score);
    const auto positions = BoardWorld::cells(*w.board->txt_OnLeaderboard_Position);
    const auto spare = BoardWorld::cells(*w.board->txt_OnLeaderboard_Loop);
    // These stop the test on a short column, since the checks below index up to row 49.
    ASSERT_EQ(names.size(), 50u);
    ASSERT_EQ(times.size(), 50u);
    ASSERT_EQ(positions.size(), 50u);
    ASSERT_EQ(spare.size(), 50u);
    EXPECT_EQ(names[0], "P30");
    EXPECT_EQ(times[0], "01:23:250");
    EXPECT_EQ(positions[0], "1");
    EXPECT_EQ(spare[0], "");
    EXPECT_EQ(names[1], "P59");
    EXPECT_EQ(times[1], "01:41:000");
    // After P30 come P59 down to P31 in rows 1 to 29, then P29 down to P10 in rows 30 to 49. The
    // ten slowest, P0 to P9, are left off the board but stay in the record.
    EXPECT_EQ(names[49], "P10");
    EXPECT_EQ(positions[49], "50");
    // Comparing as text works because minutes, seconds and milliseconds are padded to fixed
    // widths.
    for (std::size_t k = 1; k < times.size(); ++k) EXPECT_LE(times[k - 1], times[k]) << k;
    EXPECT_EQ(w.record(), stored);
    EXPECT_FALSE(w.world.logged("damaged"));
}

TEST(LeaderboardBoard, EqualTimesKeepTheirStoredOrderAndAnEmptyRecordShowsNothing) {
    BoardWorld w;
    w.prefs->setString("Test_Lead", "B,90000,,90000,A,90000,,90000,C,89000,,89000,");
    w.start();
    w.board->txt_OnLeaderboard_Name->setText("old");
    w.board->ShowBoard("Test", "T");
    // B was stored before A with the same time, so a sort that isn't stable could swap them. The
    // old text must be replaced, not added to.
    EXPECT_EQ(BoardWorld::cells(*w.board->txt_OnLeaderboard_Name), (std::vector<std::string>{"C", "B", "A"}));
    w.board->ShowBoard("Other", "Second circuit");
    EXPECT_EQ(w.board->txt_OnLeaderboard_LCD_Name->text, "Second circuit");
    EXPECT_EQ(w.board->txt_OnLeaderboard_Name->text, "");
    EXPECT_EQ(w.board->txt_OnLeaderboard_Score->text, "");
    EXPECT_EQ(w.board->txt_OnLeaderboard_Position->text, "");
    EXPECT_EQ(w.board->txt_OnLeaderboard_Loop->text, "");
    // Looking at a track without a record must not create one.
    EXPECT_FALSE(w.prefs->hasKey("Other_Lead"));
}

TEST(LeaderboardBoard, ShowsTheTrackSelectedInTheMainMenu) {
    BoardWorld w;
    w.prefs->setInt(PrefKeys::LastTableLoaded, 1); // not a first run: nothing is seeded
    w.prefs->setString("Track_B_Lead", "SLOW,90000,,90000,FAST,61000,,61000,");
    Object& o = w.world.create("ScrollMenu_Manager");
    // Kept inactive while the component is added and its lists filled, so that they are complete
    // when the menu becomes active.
    o.setActive(false);
    auto& tracks = o.addComponent<MainMenu>();
    tracks.SceneName = {"Track_A", "Track_B"};
    tracks.TableName = {"Alpha", "Beta"};
    o.setActive(true);
    w.start();
    ASSERT_EQ(tracks.CurrentScene, 1);
    // Index 1 picks both the record key, Track_B plus _Lead, and the title Beta. The selection is
    // read on each call, as the second update shows.
    w.board->UpdateLeaderboard();
    EXPECT_EQ(w.board->txt_OnLeaderboard_LCD_Name->text, "Beta");
    EXPECT_EQ(BoardWorld::cells(*w.board->txt_OnLeaderboard_Name), (std::vector<std::string>{"FAST", "SLOW"}));
    EXPECT_EQ(BoardWorld::cells(*w.board->txt_OnLeaderboard_Score), (std::vector<std::string>{"01:01:000", "01:30:000"}));
    tracks.CurrentScene = 0;
    w.board->UpdateLeaderboard();
    EXPECT_EQ(w.board->txt_OnLeaderboard_LCD_Name->text, "Alpha");
    EXPECT_EQ(w.board->txt_OnLeaderboard_Name->text, "");
}

TEST(PlayerScoreCompareTest, OrdersByAscendingTime) {
    const PlayerScoreCompare fast("A", "1000", "", 1000), slow("B", "2500", "", 2500);
    EXPECT_EQ(fast.CompareTo(nullptr), 1);
    EXPECT_EQ(fast.CompareTo(&slow), -1500);
    EXPECT_EQ(slow.CompareTo(&fast), 1500);
    const PlayerScoreCompare zero("C", "0", "", 0), huge("D", "2147483647", "", 2147483647);
    // The lowest int is written as a subtraction because 2147483648 doesn't fit an int literal.
    // Its distance from the highest is 4294967295, which in 32 bits would come out as -1, so the
    // tests below check just the sign.
    const PlayerScoreCompare low("E", "0", "", -2147483647 - 1);
    EXPECT_GT(huge.CompareTo(&low), 0); // would wrap to a negative difference
    EXPECT_LT(low.CompareTo(&huge), 0);
    EXPECT_EQ(zero.CompareTo(&zero), 0);
}

// Records damaged outside the game: the board shows what reads, skips the rest and logs
// one line naming the key; the record stays as it is until a new entry is validated,
// which keeps the readable entries and adds the new one whole.
TEST(LeaderboardDamagedRecord, ShowsWhatReadsAndRewritesOnlyOnValidation) {
    struct Case {
        const char* what;
        std::string stored;
        std::vector<std::string> shown; // best first
        std::string afterValidation;    // validating "NEW" at 70 s
    };
    const std::string good = "ABC,83250,,83250,";
    // Reading has to pick up at the next four fields that fit, not count in fours from the start.
    // With three fields in the first entry, counting would group ABC, 83250, empty, XYZ and lose
    // the good XYZ entry as well. A last entry without its comma is still shown, but counts as
    // damage and is logged.
    const Case cases[] = {
        {"a time that is not a number", "ABC,8x250,,8x250,XYZ,90000,,90000,", {"XYZ"}, "XYZ,90000,,90000,NEW,70000,,70000,"},
        {"an entry with three fields", "ABC,83250,,XYZ,90000,,90000,", {"XYZ"}, "XYZ,90000,,90000,NEW,70000,,70000,"},
        {"a stray comma", "ABC,83250,,,83250,XYZ,90000,,90000,", {"XYZ"}, "XYZ,90000,,90000,NEW,70000,,70000,"},
        {"a leading comma", ",ABC,83250,,83250,", {"ABC"}, good + "NEW,70000,,70000,"},
        {"a lone comma", ",", {}, "NEW,70000,,70000,"},
        {"no final comma", "ABC,83250,,83250", {"ABC"}, good + "NEW,70000,,70000,"},
        {"a half entry at the end", good + "XYZ,900", {"ABC"}, good + "NEW,70000,,70000,"},
        {"a filled third field", std::string("ABC,83250,3,83250,") + good, {"ABC"}, good + "NEW,70000,,70000,"},
        {"a negative time", std::string("ABC,-5,,-5,") + good, {"ABC"}, good + "NEW,70000,,70000,"},
        {"a time past the int range", std::string("ABC,99999999999,,99999999999,") + good, {"ABC"}, good + "NEW,70000,,70000,"},
        {"10 MB without a comma", std::string(10 * 1024 * 1024, 'A'), {}, "NEW,70000,,70000,"},
        {"10 MB of commas after an entry", good + std::string(10 * 1024 * 1024, ','), {"ABC"}, good + "NEW,70000,,70000,"},
    };
    for (const Case& c : cases) {
        BoardWorld w;
        w.prefs->setString("Test_Lead", c.stored);
        w.prefs->setInt(PrefKeys::CurrentScore, 70000);
        w.start();
        w.board->ShowBoard("Test", "T");
        EXPECT_EQ(BoardWorld::cells(*w.board->txt_OnLeaderboard_Name), c.shown) << c.what;
        int lines = 0;
        // Counted before validation, so this covers the display alone: one line per record,
        // however many pieces were skipped.
        for (const std::string& l : w.world.logLines) lines += l.find("\"Test_Lead\"") != std::string::npos;
        EXPECT_EQ(lines, 1) << c.what;
        EXPECT_EQ(w.record(), c.stored) << c.what;

        w.board->txt_PlayerName->setText("NEW");
        w.board->Validate();
        // The new entry goes at the end even when it is faster: 70000 follows 83250 here, because
        // ranking happens only on display.
        EXPECT_EQ(w.record(), c.afterValidation) << c.what;
        const LeaderboardRecord reread = ReadLeaderboardRecord(w.record());
        EXPECT_TRUE(reread.intact) << c.what;
        EXPECT_EQ(reread.entries.back().name, "NEW") << c.what;
    }
}

} // namespace
} // namespace velox::test
