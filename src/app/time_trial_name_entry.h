#pragma once

#include <string>
#include <string_view>

namespace velox {
class Engine;
class Scene;
} // namespace velox

class LeaderboardSystem;

/// The race scene's leaderboard (the object "LeaderboardSystem"), or nullptr.
LeaderboardSystem* FindLeaderboard(velox::Scene& scene);

/// Why `name` cannot be spelt on this leaderboard's wheel: empty, longer than its
/// MaxLetter, or holding a letter the wheel does not have ("" when it can be).
std::string TimeTrialNameProblem(const LeaderboardSystem& board, std::string_view name);

/// Enters `name` on the name-entry page as a player would, through the leaderboard's own
/// operations: removes the name shown, turns the wheel the shorter way to each letter
/// and adds it, then validates. Returns "" or why the name cannot be entered (nothing is
/// stored then).
std::string EnterTimeTrialName(LeaderboardSystem& board, std::string_view name);

/// After a Time Trial has ended: runs frames of one physics step until the race scene
/// shows its name-entry page (the win processing waits a little first), then enters and
/// validates `name` there. Returns "" or why the name could not be entered.
std::string EnterNameAfterTimeTrial(velox::Engine& engine, std::string_view name);
