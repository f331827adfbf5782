#pragma once

#include <string>

/// Race time text, as the race timer and the results show it: seconds and milliseconds,
/// "SS:mmm", with the whole minutes in front from one minute on, "M:SS:mmm" (7.25 s gives
/// "07:250", 61.5 s "1:01:500"). Computed in single precision.
std::string RaceTimeText(float seconds);

/// Leaderboard time text: two-digit minutes always, then seconds and milliseconds,
/// "MM:SS:mmm" (83.25 s gives "01:23:250"). Computed in single precision like the board.
std::string LeaderboardTimeText(float seconds);
