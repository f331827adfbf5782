#pragma once

#include <string>

/// One leaderboard entry while the board is shown: the four stored fields, with the
/// time also as a number to order by.
class PlayerScoreCompare {
public:
    std::string name;
    /// The time in milliseconds, as the decimal digits stored.
    std::string score;
    /// The third stored field (written empty).
    std::string _loop;
    /// The time in milliseconds: the sort key.
    int total = 0;

    PlayerScoreCompare(std::string name, std::string score, std::string loop, int total)
        : name(std::move(name)), score(std::move(score)), _loop(std::move(loop)), total(total) {}

    /// Ascending time, best first: 1 when `other` is nothing, otherwise this total minus
    /// the other's (clamped to the int range, so far-apart times never wrap around).
    int CompareTo(const PlayerScoreCompare* other) const;
};
