#include "app/race_bench.h"

#include "app/app_options.h"
#include "app/headless_race.h"
#include "app/progress_line.h"
#include "engine/core/engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace velox {

namespace {

using WallClock = std::chrono::steady_clock;

constexpr int kDefaultRaces = 200;
constexpr const char* kUsage =
    "Usage: velox bench race [--races N] [--difficulty Easy|Medium|Expert] [--track NAME] [--laps N] [--memory]";

// With --memory the resident size is taken after this race (the allocator and the
// caches have settled by then) and again after the last one, which may be at most
// kMemoryGrowthLimit larger: races run one after another must not leak.
constexpr int kMemoryBaselineRace = 10;
constexpr double kMemoryGrowthLimit = 0.05;

/// The resident set size of this process in KiB (VmRSS of /proc/self/status), 0 if unknown.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

double secondsSince(WallClock::time_point t) { return std::chrono::duration<double>(WallClock::now() - t).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// Figures of the races of one difficulty.
struct DifficultyFigures {
    int races = 0;
    int cars = 0;
    int carsFinished = 0;
    int racesAllFinished = 0;
    int respawns = 0;
    std::vector<double> carTimes;    // every finished car
    std::vector<double> cpuTimes;    // the finished computer-driven cars
    double simulatedSeconds = 0;
    double raceWallSeconds = 0;
    std::vector<double> startUpSeconds;
};

/// What `velox bench race` was asked for.
struct BenchChoices {
    int races = kDefaultRaces;
    std::vector<int> difficulties{0, 1, 2};
    std::string track;
    int laps = 0;           ///< 0: the race's own default
    bool memory = false;    ///< check that the resident size stays flat
};

long parseWholeNumber(const std::string& value, long lo, long hi) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    return *end == '\0' && n >= lo && n <= hi ? n : -1;
}

std::string parseBenchOptions(const std::vector<std::string>& rest, BenchChoices& out) {
    // rest[0] is "race".
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == "--memory") {
            out.memory = true;
            continue;
        }
        std::string name = rest[i], value;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (i + 1 < rest.size()) {
            value = rest[++i];
        }
        if (value.empty()) return name + " needs a value";
        if (name == "--races") {
            const long n = parseWholeNumber(value, 1, 100000);
            if (n < 0) return "--races needs a whole number from 1 on, got '" + value + "'";
            out.races = static_cast<int>(n);
        } else if (name == "--laps") {
            const long n = parseWholeNumber(value, 1, 99);
            if (n < 0) return "--laps needs a whole number from 1 to 99, got '" + value + "'";
            out.laps = static_cast<int>(n);
        } else if (name == "--difficulty") {
            out.difficulties.clear();
            for (int d = 0; d < 3; ++d)
                if (value == kDifficultyNames[d]) out.difficulties.push_back(d);
            if (out.difficulties.empty()) return "--difficulty is Easy, Medium or Expert, got '" + value + "'";
        } else if (name == "--track") {
            out.track = value;
        } else {
            return "unknown argument '" + rest[i] + "'";
        }
    }
    return {};
}

} // namespace

int runRaceBench(const AppOptions& options) {
    BenchChoices choices;
    std::string error = parseBenchOptions(options.rest, choices);
    const int total = choices.races * static_cast<int>(choices.difficulties.size());
    if (error.empty() && choices.memory && total <= kMemoryBaselineRace)
        error = fmt::format("--memory needs more than {} races", kMemoryBaselineRace);
    if (!error.empty()) {
        std::fprintf(stderr, "velox bench race: %s\n%s\n", error.c_str(), kUsage);
        return 1;
    }
    const int races = choices.races;
    const std::vector<int>& difficulties = choices.difficulties;
    long baselineKiB = 0;

    std::vector<DifficultyFigures> figures(difficulties.size());
    int done = 0;
    ProgressLine progress;
    auto lastProgress = WallClock::now();
    for (std::size_t d = 0; d < difficulties.size(); ++d) {
        DifficultyFigures& f = figures[d];
        for (int r = 0; r < races; ++r) {
            const auto started = WallClock::now();
            auto engine = makeHeadlessEngine(resolveContentDir(options), error);
            RaceOptions race;
            race.track = choices.track;
            if (choices.laps > 0) race.laps = choices.laps;
            race.difficulty = difficulties[d];
            race.autopilot = true;
            const unsigned long long seed = static_cast<unsigned long long>(r + 1);
            if (engine) {
                engine->random().seed(seed);
                HeadlessRace run(*engine, race);
                error = run.setUp();
                if (error.empty()) {
                    f.startUpSeconds.push_back(secondsSince(started));
                    const auto raceStarted = WallClock::now();
                    while (run.step()) {
                    }
                    f.raceWallSeconds += secondsSince(raceStarted);
                    const RaceOutcome outcome = run.outcome();
                    ++f.races;
                    f.simulatedSeconds += outcome.simulatedSeconds;
                    f.racesAllFinished += outcome.allFinished ? 1 : 0;
                    for (const RaceCarResult& car : outcome.cars) {
                        ++f.cars;
                        f.respawns += car.respawns;
                        if (!car.finished) continue;
                        ++f.carsFinished;
                        f.carTimes.push_back(car.time);
                        if (car.driver == "CPU") f.cpuTimes.push_back(car.time);
                    }
                }
            }
            if (!error.empty()) {
                progress.finish("velox bench race: " + error);
                return 1;
            }
            ++done;
            if (choices.memory && done == kMemoryBaselineRace) baselineKiB = residentKiB();
            if (secondsSince(lastProgress) >= 0.25) {
                lastProgress = WallClock::now();
                progress.show(fmt::format("velox bench race: {}/{} races ({}, seed {})", done, total,
                                          kDifficultyNames[difficulties[d]], seed));
            }
        }
    }
    progress.finish(fmt::format("velox bench race: {} races", total));

    std::printf("%s", fmt::format("{:<10} {:>6} {:>13} {:>13} {:>13} {:>15} {:>11} {:>10} {:>10}\n", "difficulty",
                                  "races", "cars finished", "races all in", "respawns/car", "slowest/median",
                                  "CPU median", "speed", "start-up")
                          .c_str());
    for (std::size_t d = 0; d < difficulties.size(); ++d) {
        const DifficultyFigures& f = figures[d];
        const double carMedian = median(f.carTimes);
        const double slowest = f.carTimes.empty() ? 0 : *std::max_element(f.carTimes.begin(), f.carTimes.end());
        const double cpuMedian = median(f.cpuTimes);
        std::printf("%s", fmt::format("{:<10} {:>6} {:>12.1f}% {:>12.1f}% {:>13.3f} {:>15.2f} {:>10.2f}s {:>9.0f}x {:>8.1f}ms\n",
                                      kDifficultyNames[difficulties[d]], f.races,
                                      f.cars ? 100.0 * f.carsFinished / f.cars : 0.0,
                                      f.races ? 100.0 * f.racesAllFinished / f.races : 0.0,
                                      f.cars ? static_cast<double>(f.respawns) / f.cars : 0.0,
                                      carMedian > 0 ? slowest / carMedian : 0.0, cpuMedian,
                                      f.raceWallSeconds > 0 ? f.simulatedSeconds / f.raceWallSeconds : 0.0,
                                      1000 * median(f.startUpSeconds))
                              .c_str());
    }
    std::printf("cars finished: share of cars that crossed the line; races all in: share of races every car finished;\n"
                "speed: simulated seconds per wall second of racing, one core; start-up: median per race, before the\n"
                "first frame's grid is built (load, store, scene), not part of the speed.\n");
    if (!choices.memory) return 0;
    // The engine of the last race is gone by now, as it was at the baseline.
    const long lastKiB = residentKiB();
    const bool flat = baselineKiB > 0 && lastKiB <= baselineKiB * (1 + kMemoryGrowthLimit);
    std::printf("%s", fmt::format("memory: resident {} KiB after race {}, {} KiB after race {} ({:+.1f}%): {}\n",
                                  baselineKiB, kMemoryBaselineRace, lastKiB, total,
                                  baselineKiB > 0 ? 100.0 * (lastKiB - baselineKiB) / baselineKiB : 0.0,
                                  flat ? "flat" : "GROWN beyond 5%")
                          .c_str());
    return flat ? 0 : 1;
}

} // namespace velox
