#pragma once

#include <string>

/// Race time text of the lap timer and the results table: minutes only from one minute
/// on, then two-digit seconds and three-digit milliseconds, ":" between (7.25 s gives
/// "07:250", 61.5 s gives "1:01:500"). Computed in single precision like the timer.
std::string RaceTimeText(float seconds);

/// Leaderboard time text: two-digit minutes always, then seconds and milliseconds,
/// "MM:SS:mmm" (83.25 s gives "01:23:250"). Computed in single precision like the board.
std::string LeaderboardTimeText(float seconds);
