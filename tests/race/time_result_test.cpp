// The results table: which label and time each row shows for the lap counter's lists.

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/ui/text.h"
#include "race/lap_counter.h"
#include "race/time_result.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Each case fills a lap counter's four lists slot by slot, gives a results table four rows of
// placeholder widgets, runs one frame and compares the rows with what the case expects. Input is
// indexed by car slot and output by finishing position, so a car in slot 0 with position 2 must
// appear in the second row. A second test leaves the lap counter unset and expects the table to
// leave its text alone.
struct SlotState {
    // When false, the slot's controller pointer stays null, while its position, finish flag and
    // time are still filled in.
    bool present = true;
    int playerNumber = 1;
    bool computer = false; // b_AutoAcceleration
    // Counted from 1: position 1 is row index 0. A value outside 1 to 4 belongs to no row.
    int position = 0;
    bool finished = false;
    float time = 0;
};

struct Row {
    const char* name;
    const char* time;
    bool highlighted;
};

struct Case {
    const char* what;
    // Indexed by slot, whereas `rows` below is indexed by position minus one.
    std::array<SlotState, 4> slots;
    bool useCarName;
    std::array<Row, 4> rows;
};

class TimeResultTable : public ::testing::TestWithParam<Case> {};

TEST_P(TimeResultTable, WritesEachRowFromTheCarInThatPosition) {
    const Case& c = GetParam();
    velox::test::TestWorld world;
    registerGameTypes(world.engine.types());
    auto& lap = world.create("StartLine_lapCounter").addComponent<LapCounter>();
    // All four lists get four entries before any is indexed, so an absent car still has a valid
    // place in each.
    lap.carController.assign(4, nullptr);
    lap.carPosition.assign(4, 0);
    lap.raceFinished.assign(4, false);
    lap.carTime.assign(4, 0.f);
    for (int slot = 0; slot < 4; ++slot) {
        const SlotState& s = c.slots[slot];
        lap.carPosition[slot] = s.position;
        lap.raceFinished[slot] = s.finished;
        lap.carTime[slot] = s.time;
        // The skip comes after the position is stored, so an empty slot can still claim a row:
        // `Empty(2)` makes the second row read "CPU ".
        if (!s.present) continue;
        // The object's name matters: the case with `useCarName` set expects "Car_0" to "Car_3" as
        // labels.
        auto& car = world.create("Car_" + std::to_string(slot)).addComponent<CarController>();
        car.playerNumber = s.playerNumber;
        car.b_AutoAcceleration = s.computer;
        lap.carController[slot] = &car;
    }
    auto& table = world.create("Page_Results").addComponent<TimeResult>();
    table.lapCounter = &lap;
    table.useCarName = c.useCarName;
    for (int row = 0; row < 4; ++row) {
        auto& name = world.create("Name_" + std::to_string(row)).addComponent<velox::Text>();
        auto& time = world.create("Time_" + std::to_string(row)).addComponent<velox::Text>();
        velox::Object& highlight = world.create("Highlight_" + std::to_string(row));
        // The dash marks a row as untouched, which tells "nothing written" apart from a written
        // label or "Waiting...".
        name.setText("-");
        time.setText("-");
        // Starting hidden means an expected highlight can only come from the table switching it
        // on.
        highlight.setActive(false);
        table.Player_Name.push_back(&name);
        table.Player_Time.push_back(&time);
        table.Player_Highlight.push_back(&highlight);
    }

    world.stepFrames(1); // the table rewrites itself every frame

    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(table.Player_Name[row]->text, c.rows[row].name) << c.what << ", row " << row + 1;
        EXPECT_EQ(table.Player_Time[row]->text, c.rows[row].time) << c.what << ", row " << row + 1;
        EXPECT_EQ(table.Player_Highlight[row]->activeSelf(), c.rows[row].highlighted) << c.what << ", row " << row + 1;
    }
}

// `t` counts only with `done` set; an unfinished car's row reads "Waiting...".
constexpr SlotState P1(int pos, bool done = false, float t = 0) { return {true, 1, false, pos, done, t}; }
constexpr SlotState P2(int pos, bool done = false, float t = 0) { return {true, 2, false, pos, done, t}; }
// The number still matters for a computer's car: `Cpu(1, 1)` is expected to read "P1", but `Cpu(2,
// 1)` reads "CPU ".
constexpr SlotState Cpu(int number, int pos, bool done = false, float t = 0) { return {true, number, true, pos, done, t}; }
constexpr SlotState Empty(int pos = 0) { return {false, 0, false, pos, false, 0}; }

// Expected times drop the minutes below one minute and don't pad them above it: 7.25 gives
// "07:250" and 62.34 gives "1:02:340". Thousandths are cut, not rounded, so 59.9999 gives "59:999"
// rather than rolling over to a minute. The space at the end of "CPU " is part of the compared
// text.
INSTANTIATE_TEST_SUITE_P(
    Rows, TimeResultTable,
    ::testing::Values(
        Case{"player 1 finished second, the others still racing",
             {P1(2, true, 62.34f), Cpu(2, 1), Cpu(3, 3), Cpu(4, 4)},
             false,
             {Row{"CPU ", "Waiting...", false}, Row{"P1", "1:02:340", true}, Row{"CPU ", "Waiting...", false},
              Row{"CPU ", "Waiting...", false}}},
        Case{"two players, player 2 drives and won",
             {P1(3, true, 75.5f), P2(1, true, 7.25f), Cpu(3, 2, true, 70.f), Cpu(4, 4)},
             false,
             {Row{"P2", "07:250", true}, Row{"CPU ", "1:10:000", false}, Row{"P1", "1:15:500", true},
              Row{"CPU ", "Waiting...", false}}},
        Case{"one player: the slot-1 car is a computer's",
             {P1(4), Cpu(2, 1, true, 600.f), Cpu(3, 2), Cpu(4, 3)},
             false,
             {Row{"CPU ", "10:00:000", false}, Row{"CPU ", "Waiting...", false}, Row{"CPU ", "Waiting...", false},
              Row{"P1", "Waiting...", true}}},
        Case{"player 1 is always P1, other numbers never a player",
             {Cpu(1, 1), P2(2), SlotState{true, 3, false, 3, false, 0}, Cpu(4, 4)},
             false,
             {Row{"P1", "Waiting...", true}, Row{"P2", "Waiting...", true}, Row{"CPU ", "Waiting...", false},
              Row{"CPU ", "Waiting...", false}}},
        Case{"car names instead of labels",
             {P1(1, true, 59.9999f), Cpu(2, 2), Cpu(3, 4), Cpu(4, 3)},
             true,
             {Row{"Car_0", "59:999", true}, Row{"Car_1", "Waiting...", false}, Row{"Car_3", "Waiting...", false},
              Row{"Car_2", "Waiting...", false}}},
        Case{"positions outside 1 to 4 write nothing; empty slots read as a computer's",
             {P1(0, true, 5.f), Empty(2), Cpu(3, 5), Cpu(4, -1)},
             false,
             {Row{"-", "-", false}, Row{"CPU ", "Waiting...", false}, Row{"-", "-", false}, Row{"-", "-", false}}}));

TEST(TimeResult, WritesNothingWithoutALapCounter) {
    velox::test::TestWorld world;
    auto& table = world.create("Page_Results").addComponent<TimeResult>();
    auto& name = world.create("Name").addComponent<velox::Text>();
    name.setText("-");
    table.Player_Name.push_back(&name);
    // `lapCounter` is still null here, so this frame must also complete without reading through
    // it.
    world.stepFrames(1);
    EXPECT_EQ(name.text, "-");
}

} // namespace
