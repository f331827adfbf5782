/*
 * Runs one race from the command line and turns its result into text and an exit status. Options
 * are parsed first, then a seed is fixed, and only then does HeadlessRace set the scene up,
 * because the later steps need the loaded track. With a window the frame loop takes over;
 * headless, a loop steps the run until it ends, the frame limit is reached or a signal arrives.
 * The outcome is then read once and feeds the closing progress line, the rows or JSON, the
 * optional name entry and the status.
 */
#include "app/race_command.h"

#include "app/app_options.h"
#include "app/frame_loop.h"
#include "app/headless_race.h"
#include "app/progress_line.h"
#include "app/race_options.h"
#include "app/time_trial_name_entry.h"
#include "app/stop_signals.h"
#include "common/game_prefs.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/preference_store.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace velox {

namespace {

using WallClock = std::chrono::steady_clock;

/// At most four progress lines a second.
constexpr double kProgressInterval = 0.25;

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += {'\\', c};
        else if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", static_cast<int>(c));
        else out += c;
    }
    return out + "\"";
}

// Two passes: the first finds the longest label so that the second can pad every label to it and
// the times line up. A position of 0 or less prints as "-".
void printRows(const RaceOutcome& outcome) {
    std::size_t width = 0;
    for (const RaceCarResult& car : outcome.cars) width = std::max(width, car.label.size());
    for (const RaceCarResult& car : outcome.cars) {
        const std::string position = car.position > 0 ? std::to_string(car.position) : "-";
        std::printf("%s", fmt::format("{}  {:<{}}  {}\n", position, car.label, width, car.timeText).c_str());
    }
}

// Builds the car array first, with commas only between entries, then places it in the outer
// object. Doubled braces are fmt's escape for literal ones. The difficulty indexes
// kDifficultyNames unchecked, so it must be 0 to 2.
void printJson(const RaceOptions& race, unsigned long long seed, const RaceOutcome& outcome, double wallSeconds) {
    std::string cars;
    for (const RaceCarResult& car : outcome.cars) {
        if (!cars.empty()) cars += ",";
        cars += fmt::format(
            "\n    {{\"slot\": {}, \"name\": {}, \"driver\": {}, \"position\": {}, \"finished\": {}, \"time\": {}, "
            "\"timeText\": {}, \"respawns\": {}}}",
            car.slot, jsonString(car.name), jsonString(car.driver), car.position, car.finished, car.time,
            jsonString(car.timeText), car.respawns);
    }
    std::printf("%s", fmt::format("{{\n  \"track\": {},\n  \"mode\": {},\n  \"laps\": {},\n  \"players\": {},\n"
                                  "  \"difficulty\": {},\n  \"seed\": {},\n  \"finished\": {},\n"
                                  "  \"simulatedSeconds\": {:.3f},\n  \"wallSeconds\": {:.3f},\n  \"cars\": [{}\n  ]\n}}\n",
                                  jsonString(race.track), jsonString(race.mode), race.laps, race.players,
                                  jsonString(kDifficultyNames[race.difficulty]), seed, outcome.ended,
                                  outcome.simulatedSeconds, wallSeconds, cars)
                          .c_str());
}

} // namespace

int runRaceCommand(Engine& engine, AppOptions& options, Platform& platform) {
    // Taken before parsing and set-up, so the reported wall time includes loading the track.
    const auto started = WallClock::now();
    RaceOptions race;
    if (std::string error = parseRaceOptions(options.rest, race); !error.empty()) {
        std::fprintf(stderr, "velox race: %s\nTry 'velox --help'.\n", error.c_str());
        return 1;
    }
    // The race's own diagnostics go to the log file; stderr is for progress and trouble.
    engine.log().setStderrLevel(LogLevel::Warning);
    // The mask keeps a drawn seed within 0 to 2147483647. It is stored back and given to the
    // engine before setUp, so the number reported later is the one the race ran with.
    if (!options.seed) {
        options.seed = std::random_device{}() & 0x7fffffffu;
        engine.random().seed(*options.seed);
    }
    const unsigned long long seed = *options.seed;

    HeadlessRace run(engine, race);
    if (std::string error = run.setUp(); !error.empty()) {
        std::fprintf(stderr, "velox race: %s\n", error.c_str());
        return 1;
    }
    // From here on the options are those the run holds after setUp, which the name check and the
    // JSON output then use.
    race = run.options();
    // A name that cannot be entered is refused before the race, not after it.
    if (!race.name.empty()) {
        LeaderboardSystem* board = FindLeaderboard(engine.scenes().active());
        // The order matters: the test for a missing board must come before the branch that
        // dereferences it.
        std::string problem = !options.headless ? "is for a headless race (in a window the player enters the name)"
                              : !board          ? "the track has no \"LeaderboardSystem\""
                                                : TimeTrialNameProblem(*board, race.name);
        if (!problem.empty()) {
            std::fprintf(stderr, "velox race: --name: %s\n", problem.c_str());
            return 1;
        }
    }
    PreferenceStore& prefs = GamePrefs(engine);
    // Ctrl-C and SIGTERM end the race after the frame it is in: the results so far are
    // printed and the preferences saved.
    installStopSignals();
    if (!options.headless) {
        // In a window the race goes on until the player quits (or the screenshot is taken).
        const int status = runFrameLoop(engine, options, platform);
        prefs.save();
        return status;
    }

    ProgressLine progress;
    auto lastProgress = WallClock::now();
    // With a limit of 10 the loop therefore makes nine steps, and with 1 it makes none. A negative
    // limit means no limit.
    long long frames = 1; // the first frame ran in setUp
    const auto framesLeft = [&] { return options.frames < 0 || frames < options.frames; };
    while (framesLeft() && !stopSignal() && run.step()) {
        ++frames;
        const auto now = WallClock::now();
        if (std::chrono::duration<double>(now - lastProgress).count() >= kProgressInterval) {
            lastProgress = now;
            progress.show(fmt::format("velox race: {:.1f} s of game time, {} (seed {})", run.outcome().simulatedSeconds,
                                      run.progressText(), seed));
        }
    }
    const RaceOutcome outcome = run.outcome();
    const double wallSeconds = std::chrono::duration<double>(WallClock::now() - started).count();
    // Read once, so that the message, the name entry and the exit status agree even if a signal
    // arrives later.
    const int signal = stopSignal();
    const std::string how = signal          ? fmt::format("stopped by {} after", stopSignalName(signal))
                            : outcome.ended ? std::string("race over after")
                            : !framesLeft() ? fmt::format("stopped after {} frames, the race not over, at", frames)
                                            : std::string("gave up before the race was over, after");
    progress.finish(fmt::format("velox race: {} {:.1f} s of game time (seed {})", how, outcome.simulatedSeconds, seed));
    if (race.json) printJson(race, seed, outcome, wallSeconds);
    else printRows(outcome);
    // Pushes the results out before the name entry runs.
    std::fflush(stdout);
    bool nameRefused = false;
    if (!race.name.empty()) {
        // As a player would: on the name-entry page once it opens, letter by letter.
        const std::string problem = !outcome.ended ? "the race is not over, so there is no time to enter"
                                    : signal        ? "stopped before the name entry"
                                                    : EnterNameAfterTimeTrial(engine, race.name);
        if (!problem.empty()) std::fprintf(stderr, "velox race: --name: %s\n", problem.c_str());
        // Only a failed entry after a finished, uninterrupted race counts as refused. If game time
        // ran out first, the problem is printed but the status stays 3.
        nameRefused = !problem.empty() && outcome.ended && !signal;
    }
    // Comes after the name entry and before the returns below, so preferences are saved whatever
    // the status.
    prefs.save();
    if (nameRefused) return 1;
    // The shell convention for signals: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
    if (signal) return 128 + signal;
    // Stopping after the frames asked for is doing as asked; running out of game time
    // before the end of the race is not.
    return outcome.ended || !framesLeft() ? 0 : 3;
}

} // namespace velox
