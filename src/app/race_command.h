#pragma once

namespace velox {

class Engine;
struct AppOptions;
struct Platform;

/// `velox race`: writes the race choices of the command line into the store as the
/// menus would (mode, players, difficulty), loads the track, runs the frames asked for
/// and prints the grid, one line per slot holding a car: "slot <n>: <car> <P1|P2|CPU>".
/// Options (after "race"): --track NAME (default: the first track of the build list),
/// --mode Arcade|TimeTrial, --players 1|2, --difficulty Easy|Medium|Expert.
/// Returns the exit status (2 for a bad option, 1 for a track that cannot be raced).
int runRaceCommand(Engine& engine, AppOptions& options, Platform& platform);

} // namespace velox
