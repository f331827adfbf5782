#pragma once

#include "engine/core/behaviour.h"

#include <string>
#include <vector>

namespace velox {
class Object;
class Text;
} // namespace velox

class LapCounter;

/// The Arcade results table on the race scene's results page: one row per race
/// position, each with a name label and a time label, rewritten every frame from the
/// lap counter's per-car lists. A car still racing shows a waiting text, so the table
/// fills in as the others cross the line.
class TimeResult : public velox::Behaviour {
    VELOX_COMPONENT(TimeResult)
public:
    /// Name label of each row; row k (from 0) is position k + 1.
    std::vector<velox::Text*> Player_Name;
    /// Time label of each row, same order.
    std::vector<velox::Text*> Player_Time;
    LapCounter* lapCounter = nullptr;
    std::string TextWhenPlayerIsInRace = "Waiting...";
    /// Label rows with the cars' names instead of player and computer labels.
    bool useCarName = false;
    std::string stringForPlayerText = "P";
    std::string stringForCPUText = "CPU ";
    /// Optional backdrop of each row, shown while the row holds a player's car so that
    /// players find themselves at a glance.
    std::vector<velox::Object*> Player_Highlight;

    void onFrame() override;

    /// Rewrites every row whose position a car holds.
    void UpdateTable();
    /// Writes row `numText` for grid slot `value`.
    void PlayerName(int numText, int value);
    /// The time text of `value` seconds (minutes only from one minute on).
    std::string F_Timer(float value) const;

    /// The name label of grid slot `slot`'s car: "P1", "P2", "CPU " or the car's name.
    std::string NameText(int slot) const;
    /// The time label of grid slot `slot`: its finishing time, or the waiting text.
    std::string TimeText(int slot) const;
    /// The slot holds a car that a player drives (the rows that read P1 or P2).
    bool IsPlayersCar(int slot) const;
};
