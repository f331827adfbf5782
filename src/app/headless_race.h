#pragma once

#include "app/race_options.h"

#include <memory>
#include <string>
#include <vector>

class CarController;
class Game_Manager;
class TimeResult;

namespace velox {

class Engine;

/// One car of a race as the results show it.
struct RaceCarResult {
    int slot = 0;
    std::string name;      ///< the car's object name (its template's)
    std::string driver;    ///< "P1", "P2" or "CPU"
    std::string label;     ///< the results table's name label ("P1", "CPU ", or the car's name)
    int position = 0;      ///< race position, 1 first; 0 when the lap counter never ranked it
    bool finished = false;
    float time = 0;        ///< finishing time, seconds (0 while racing)
    std::string timeText;  ///< the results table's time label
    int respawns = 0;
};

/// What a race came to.
struct RaceOutcome {
    bool ended = false;            ///< the race manager's end of race was reached
    bool allFinished = false;      ///< every car of the grid crossed the line
    double simulatedSeconds = 0;   ///< game time from the first frame
    std::vector<RaceCarResult> cars; ///< in race order
};

/// One race on a loaded engine, as the menus would start it: the choices are written to
/// the store, the track scene is loaded and every frame advances game time by exactly
/// one physics step, so per-frame logic sees the same times in every run.
class HeadlessRace {
public:
    HeadlessRace(Engine& engine, RaceOptions options);
    ~HeadlessRace();

    /// Checks the names, writes the choices, loads the track and runs its first frame
    /// (the grid is built then). Returns "" or one line saying what is wrong.
    std::string setUp();
    /// Runs one frame. False once the race is over: every car finished after the end of
    /// race, or the game-time limit was reached.
    bool step();
    RaceOutcome outcome() const;

    /// Lap and position of player 1's car, for a progress line ("lap 2/3, 1st of 4").
    std::string progressText() const;
    const RaceOptions& options() const { return m_options; }

private:
    std::string resolveCars(std::vector<int>& selection) const;
    bool everyCarFinished() const;
    const TimeResult& resultsTable() const;

    Engine& m_engine;
    RaceOptions m_options;
    Game_Manager* m_manager = nullptr;
    const TimeResult* m_table = nullptr;
    std::unique_ptr<TimeResult> m_defaultTable; // the labels of a scene without a results table
    double m_startTime = 0;
};

/// A headless game as `velox race --headless` builds it (null renderer and audio, no
/// window), on the content in `contentDir`, with its preference store in memory so
/// that benchmarks and tests leave the player's preferences alone. nullptr and `error`
/// when the content has no usable build list.
std::unique_ptr<Engine> makeHeadlessEngine(const std::string& contentDir, std::string& error);

/// The track scenes of the build list, in build order.
std::vector<std::string> trackNames(Engine& engine);

} // namespace velox
