#pragma once

#include <string>
#include <vector>

namespace velox {

/// What `velox race` was asked to run. Every choice has its documented default, so a
/// race never depends on what an earlier run left in the preference store.
struct RaceOptions {
    std::string track;              ///< "" → the first track scene of the build list
    std::string mode = "Arcade";    ///< "Arcade" or "TimeTrial"
    int players = 1;                ///< human players, 1 or 2
    int difficulty = 0;             ///< 0 Easy, 1 Medium, 2 Expert
    std::vector<std::string> cars;  ///< car names by grid slot; a slot left out takes its first car not on the grid yet
    int laps = 3;
    bool autopilot = false;         ///< the computer drives the players' cars too
    double maxSeconds = 900;        ///< game time after which the race is given up
    bool json = false;              ///< print one JSON object instead of the rows
    std::string name;               ///< Time Trial: entered on the leaderboard after the race ("" none)
};

/// The difficulty names, by stored value.
inline constexpr const char* kDifficultyNames[] = {"Easy", "Medium", "Expert"};

/// Parses the race options that follow "race" ("--laps 2" and "--laps=2"). Returns ""
/// or one line saying what is wrong. Names of tracks and cars are checked later,
/// against the content.
std::string parseRaceOptions(const std::vector<std::string>& args, RaceOptions& out);

/// The --help lines of the race options.
std::string raceOptionsUsage();

} // namespace velox
