#pragma once

#include "race/player_score_compare.h"

#include <string>
#include <string_view>
#include <vector>

/// A track's leaderboard as stored: entries one after the other, oldest first, each
/// four fields followed by ",": the name, the time in milliseconds, an empty field and
/// the time again ("ABC,83250,,83250,").
struct LeaderboardRecord {
    /// The entries that read correctly, in stored order.
    std::vector<PlayerScoreCompare> entries;
    /// Fields that belong to no readable entry (0 for an undamaged record).
    int skippedFields = 0;
    /// The text is exactly its entries in the stored form, so a new entry can be
    /// appended to it as it is.
    bool intact = true;
};

/// Reads a record, skipping what cannot be read: a field that is no number where a time
/// belongs, a filled third field, an entry cut short. Reading starts again at the next
/// field after a damaged one, so one stray comma costs only the entries it breaks.
LeaderboardRecord ReadLeaderboardRecord(std::string_view text);

/// One entry in the stored form: name, ",", millis, ",", ",", millis, ",".
std::string LeaderboardEntryText(std::string_view name, int millis);

/// The record holding exactly these entries, in order.
std::string LeaderboardRecordText(const std::vector<PlayerScoreCompare>& entries);
