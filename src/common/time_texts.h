#pragma once

#include <string>

/// Leaderboard time text: two-digit minutes always, then seconds and milliseconds,
/// "MM:SS:mmm" (83.25 s gives "01:23:250"). Computed in single precision like the board.
std::string LeaderboardTimeText(float seconds);
