/*
 * Fills the results table by walking the grid slots and writing each car into the row of its
 * current position. Names, times and highlights are worked out afresh from the lap counter's lists
 * on each update, so no state is kept between frames. A row whose position no car holds keeps what
 * it showed before.
 */
#include "race/time_result.h"

#include "common/time_texts.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/text.h"
#include "race/lap_counter.h"
#include "vehicle/car_controller.h"

#include <algorithm>

namespace {

constexpr int kRows = 4;

// An index outside the list gives an empty value (null, 0 or false), so lists of different lengths
// can be read with one index.
template <typename T>
T entry(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : T{};
}

} // namespace

void TimeResult::describe(velox::Describe& d) {
    d.field("Player_Name", &TimeResult::Player_Name);
    d.field("Player_Time", &TimeResult::Player_Time);
    d.field("lapCounter", &TimeResult::lapCounter);
    d.field("TextWhenPlayerIsInRace", &TimeResult::TextWhenPlayerIsInRace);
    d.field("useCarName", &TimeResult::useCarName);
    d.field("stringForPlayerText", &TimeResult::stringForPlayerText);
    d.field("stringForCPUText", &TimeResult::stringForCPUText);
    d.field("Player_Highlight", &TimeResult::Player_Highlight);
    d.operation("UpdateTable", &TimeResult::UpdateTable);
}

void TimeResult::onFrame() { UpdateTable(); }

void TimeResult::UpdateTable() {
    if (!lapCounter) return;
    const int rows = std::min<int>(static_cast<int>(Player_Name.size()), kRows);
    for (int i = 0; i < rows; ++i) {
        // carPosition is indexed by slot and counts places from 1: if slot 2 holds 1, row 0 shows
        // slot 2. A missing entry reads as 0 and is skipped.
        const int p = entry(lapCounter->carPosition, i);
        if (p >= 1 && p <= kRows) PlayerName(p - 1, i);
    }
}

void TimeResult::PlayerName(int numText, int value) {
    if (velox::Text* name = entry(Player_Name, numText)) name->setText(NameText(value));
    if (velox::Text* time = entry(Player_Time, numText)) time->setText(TimeText(value));
    if (velox::Object* highlight = entry(Player_Highlight, numText)) highlight->setActive(IsPlayersCar(value));
}

std::string TimeResult::F_Timer(float value) const { return RaceTimeText(value); }

bool TimeResult::IsPlayersCar(int slot) const {
    const CarController* c = lapCounter ? entry(lapCounter->carController, slot) : nullptr;
    if (!c) return false;
    // Player 2's car counts as a player's only while b_AutoAcceleration is off.
    return c->playerNumber == 1 || (c->playerNumber == 2 && !c->b_AutoAcceleration);
}

std::string TimeResult::NameText(int slot) const {
    const CarController* c = lapCounter ? entry(lapCounter->carController, slot) : nullptr;
    if (useCarName) return c ? c->object().name() : stringForCPUText; // an empty slot has no name to show
    // c cannot be null here, since IsPlayersCar has just returned true for the same entry.
    if (IsPlayersCar(slot)) return stringForPlayerText + std::to_string(c->playerNumber);
    return stringForCPUText;
}

std::string TimeResult::TimeText(int slot) const {
    if (lapCounter && entry(lapCounter->raceFinished, slot)) return F_Timer(entry(lapCounter->carTime, slot));
    return TextWhenPlayerIsInRace;
}
