/*
 * Runs batches of autopilot races and prints finishing and speed figures per difficulty.
 * runRaceBench parses the options and fills one RaceRecord per race, either by calling runRace in
 * this process or through forked processes that send each record back as a line of text. A race's
 * index alone fixes its difficulty and seed, so processes can share out the batch without talking
 * to each other. Records are stored by index and summed afterwards, in the same order whatever the
 * number of processes.
 */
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velox {

namespace {

using WallClock = std::chrono::steady_clock;

constexpr int kDefaultRaces = 200;
constexpr const char* kUsage =
    "Usage: velox bench race [--races N] [--difficulty Easy|Medium|Expert] [--track NAME] [--laps N] [--jobs N|all] [--memory]";

// With --memory the resident size is taken after this race (the allocator and the
// caches have settled by then) and again after the last one, which may be at most
// kMemoryGrowthLimit larger: races run one after another must not leak.
constexpr int kMemoryBaselineRace = 10;
constexpr double kMemoryGrowthLimit = 0.05;

/// The resident set size of this process in KiB (VmRSS of /proc/self/status), 0 if unknown.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The number follows the six characters of "VmRSS:"; strtol skips the blanks before it and
    // stops at the unit behind it.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

double secondsSince(WallClock::time_point t) { return std::chrono::duration<double>(WallClock::now() - t).count(); }

// Takes a copy, since sorting would reorder the caller's list. {3, 1, 2} gives 2, {1, 2, 3, 10}
// gives 2.5, and an empty list gives 0.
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
    // Cars that did not finish count in cars and respawns, but not here nor in the two lists of
    // times.
    int carsFinished = 0;
    int racesAllFinished = 0;
    int respawns = 0;
    std::vector<double> carTimes;    // every finished car
    std::vector<double> cpuTimes;    // the finished computer-driven cars
    double simulatedSeconds = 0;
    // Time spent in the step loop alone; the start-up is kept apart, so it does not lower the
    // reported speed.
    double raceWallSeconds = 0;
    std::vector<double> startUpSeconds;
};

/// What one race came to, as the figures need it; a line of text between processes.
struct RaceRecord {
    int difficulty = 0; ///< index into the difficulties asked for
    double startUpSeconds = 0;
    double wallSeconds = 0;
    RaceOutcome outcome;

    // Writes the fields separated by blanks, in the order read() expects. "0 0.5 0.25 62.5 1 1 0 1
    // 61.25 CPU" is difficulty 0, 0.5 s of start-up, 0.25 s of racing, 62.5 s simulated, all
    // finished, one car: no respawns, finished, 61.25 s, computer-driven. Car names and labels are
    // not carried, as the figures do not use them.
    std::string line() const {
        std::ostringstream out;
        // Seventeen digits are enough for a double to come back unchanged, so the figures do not
        // depend on whether a record went through a pipe.
        out.precision(17);
        out << difficulty << ' ' << startUpSeconds << ' ' << wallSeconds << ' ' << outcome.simulatedSeconds << ' '
            << outcome.allFinished << ' ' << outcome.cars.size();
        for (const RaceCarResult& car : outcome.cars)
            out << ' ' << car.respawns << ' ' << car.finished << ' ' << car.time << ' ' << car.driver;
        return out.str();
    }
    // Must take the fields in exactly the order line() writes them. A missing or malformed field
    // gives false and may leave the record half filled. The driver can be read as one word because
    // it is "P1", "P2" or "CPU".
    bool read(const std::string& text) {
        std::istringstream in(text);
        std::size_t cars = 0;
        if (!(in >> difficulty >> startUpSeconds >> wallSeconds >> outcome.simulatedSeconds >> outcome.allFinished >> cars))
            return false;
        outcome.cars.assign(cars, {});
        for (RaceCarResult& car : outcome.cars)
            if (!(in >> car.respawns >> car.finished >> car.time >> car.driver)) return false;
        return true;
    }
};

// Adds one race to the sums of its difficulty; the caller picks the right figures by the record's
// difficulty index.
void add(DifficultyFigures& f, const RaceRecord& r) {
    f.startUpSeconds.push_back(r.startUpSeconds);
    f.raceWallSeconds += r.wallSeconds;
    ++f.races;
    f.simulatedSeconds += r.outcome.simulatedSeconds;
    f.racesAllFinished += r.outcome.allFinished ? 1 : 0;
    for (const RaceCarResult& car : r.outcome.cars) {
        ++f.cars;
        f.respawns += car.respawns;
        if (!car.finished) continue;
        ++f.carsFinished;
        f.carTimes.push_back(car.time);
        if (car.driver == "CPU") f.cpuTimes.push_back(car.time);
    }
}

/// What `velox bench race` was asked for.
struct BenchChoices {
    int races = kDefaultRaces;
    std::vector<int> difficulties{0, 1, 2};
    std::string track;
    int laps = 0;           ///< 0: the race's own default
    int jobs = 1;           ///< processes racing side by side
    bool memory = false;    ///< check that the resident size stays flat
};

// Returns -1 for text after the number or a value outside lo to hi. That is unambiguous only while
// lo is not negative, as in every call here.
long parseWholeNumber(const std::string& value, long lo, long hi) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    return *end == '\0' && n >= lo && n <= hi ? n : -1;
}

// Returns "" or the message for the user. Values may be given as "--races=50" or "--races 50", and
// a later option replaces an earlier one.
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
            // Moves on to the next argument, so the loop does not read the value as an option of
            // its own.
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
            // The list starts with all three difficulties, so it is emptied first; a name that
            // matches none leaves it empty, which is the error case.
            out.difficulties.clear();
            for (int d = 0; d < 3; ++d)
                if (value == kDifficultyNames[d]) out.difficulties.push_back(d);
            if (out.difficulties.empty()) return "--difficulty is Easy, Medium or Expert, got '" + value + "'";
        } else if (name == "--jobs") {
            // hardware_concurrency may return 0 when the number is unknown, hence the minimum of
            // one process.
            const long n = value == "all" ? static_cast<long>(std::max(1u, std::thread::hardware_concurrency()))
                                          : parseWholeNumber(value, 1, 256);
            if (n < 0) return "--jobs needs a whole number from 1 to 256 or 'all', got '" + value + "'";
            out.jobs = static_cast<int>(n);
        } else if (name == "--track") {
            out.track = value;
        } else {
            return "unknown argument '" + rest[i] + "'";
        }
    }
    return {};
}

/// Race `index` of the batch: the difficulties one after another, seeds 1 to N within each.
std::string runRace(const AppOptions& options, const BenchChoices& choices, int index, RaceRecord& out) {
    out = RaceRecord{};
    // With 200 races per difficulty, index 437 gives 437 / 200 = 2, the third difficulty asked
    // for, and seed 437 % 200 + 1 = 38. This is a place in choices.difficulties, not the
    // difficulty itself: with "--difficulty Expert" it is 0 and stands for difficulty 2.
    out.difficulty = index / choices.races;
    const auto started = WallClock::now();
    std::string error;
    auto engine = makeHeadlessEngine(resolveContentDir(options), error);
    if (!engine) return error;
    RaceOptions race;
    race.track = choices.track;
    if (choices.laps > 0) race.laps = choices.laps;
    race.difficulty = choices.difficulties[out.difficulty];
    race.autopilot = true;
    // Seeded before setUp, so that random choices made while the scene loads and the grid is built
    // already follow the seed. Each difficulty goes through the same seeds.
    engine->random().seed(static_cast<unsigned long long>(index % choices.races + 1));
    HeadlessRace run(*engine, race);
    if (error = run.setUp(); !error.empty()) return error;
    out.startUpSeconds = secondsSince(started);
    const auto raceStarted = WallClock::now();
    // All the work is in step(), which returns false at the end of the race or at the time limit.
    while (run.step()) {
    }
    out.wallSeconds = secondsSince(raceStarted);
    out.outcome = run.outcome();
    return {};
}

std::string progressText(const BenchChoices& choices, int done, int total) {
    // Shows the race that comes next in index order. After the last race done equals total, and
    // 600 / 200 = 3 would lie past the three difficulties, so the index is held at total - 1.
    return fmt::format("velox bench race: {}/{} races ({}, seed {})", done, total,
                       kDifficultyNames[choices.difficulties[std::min(done, total - 1) / choices.races]],
                       std::min(done, total - 1) % choices.races + 1);
}

/// Runs the batch in `choices.jobs` processes side by side, each taking every jobs-th
/// race, and returns every race's record by its index. Processes rather than threads:
/// a race keeps process-wide state (the race manager's instance, the physics library's
/// contact callbacks), so two races cannot share a process; and it is how a farm of
/// result runs would use the machine.
std::string runInProcesses(const AppOptions& options, const BenchChoices& choices, int total, std::vector<RaceRecord>& records,
                           ProgressLine& progress) {
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string text;
    };
    // No more processes than races, so that each has at least one to run.
    std::vector<Worker> workers(static_cast<std::size_t>(std::min(choices.jobs, total)));
    // Text still waiting in the buffers would be copied into every child by fork and could be
    // printed more than once.
    std::fflush(stdout);
    std::fflush(stderr);
    for (std::size_t k = 0; k < workers.size(); ++k) {
        int ends[2];
        if (pipe(ends) != 0) return "could not open a pipe to a race process";
        const pid_t pid = fork();
        if (pid < 0) return "could not start a race process";
        if (pid == 0) {
            close(ends[0]);
            int status = 0;
            // Process k takes races k, k + n, k + 2n and so on: with four processes, number 1 runs
            // 1, 5, 9. Each index is taken exactly once, and every process gets a share of each
            // longer run of one difficulty.
            for (int index = static_cast<int>(k); index < total; index += static_cast<int>(workers.size())) {
                RaceRecord r;
                const std::string error = runRace(options, choices, index, r);
                const std::string line = error.empty() ? std::to_string(index) + " " + r.line() + "\n" : "error " + error + "\n";
                // write may accept only part of a line, so the rest is sent in further calls. If
                // the pipe fails, the process ends with status 1, which the parent notices when it
                // collects it.
                for (std::size_t sent = 0; sent < line.size();) {
                    const ssize_t n = write(ends[1], line.data() + sent, line.size() - sent);
                    if (n <= 0) _exit(1);
                    sent += static_cast<std::size_t>(n);
                }
                if (!error.empty()) {
                    status = 1;
                    break;
                }
            }
            close(ends[1]);
            _exit(status); // the parent's buffers and exit handlers are not this process's
        }
        // The parent has to give up its copy of the writing end, or read would never report the
        // end of the data. Doing it before the next fork also keeps the copy out of later
        // children.
        close(ends[1]);
        workers[k].pid = pid;
        workers[k].fd = ends[0];
    }
    // Each process's lines, read as they come so that none waits on a full pipe.
    std::string error;
    int done = 0;
    auto lastProgress = WallClock::now();
    for (std::size_t open = workers.size(); open > 0;) {
        // Built anew on each turn, since processes that have finished drop out.
        std::vector<pollfd> polls;
        for (const Worker& w : workers)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        // A failed wait, for example one interrupted by a signal, is simply tried again; the
        // results in polls are not looked at.
        if (poll(polls.data(), polls.size(), -1) < 0) continue;
        for (Worker& w : workers) {
            if (w.fd < 0) continue;
            const auto it = std::find_if(polls.begin(), polls.end(), [&](const pollfd& p) { return p.fd == w.fd; });
            // A hang-up has to be accepted as well: a child that has closed its end may leave
            // nothing to read, and only the read below then shows that it is done.
            if (it == polls.end() || !(it->revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n > 0) {
                w.text.append(buffer, static_cast<std::size_t>(n));
                // One read may bring several lines or only part of one. Complete lines are taken
                // off the front, and an unfinished one stays in w.text until the rest arrives. The
                // erase stands in the loop header so that continue cannot skip it.
                for (std::size_t eol; (eol = w.text.find('\n')) != std::string::npos; w.text.erase(0, eol + 1)) {
                    const std::string line = w.text.substr(0, eol);
                    const auto space = line.find(' ');
                    const std::string head = line.substr(0, space);
                    if (head == "error") {
                        // Only the first error is kept. Reading goes on after it, so the other
                        // processes can finish and be collected.
                        if (error.empty()) error = line.substr(space + 1);
                        continue;
                    }
                    const long index = parseWholeNumber(head, 0, total - 1);
                    // The index says where the record belongs, as lines from different processes
                    // arrive in no fixed order.
                    if (index < 0 || space == std::string::npos || !records[index].read(line.substr(space + 1))) {
                        if (error.empty()) error = "a race process sent a line that is not a race's figures: " + line;
                        continue;
                    }
                    ++done;
                }
                continue;
            }
            // Reached when read returns no data: the child has closed its end. An fd of -1 keeps
            // this worker out of later polls.
            close(w.fd);
            w.fd = -1;
            --open;
        }
        if (secondsSince(lastProgress) >= 0.25) {
            lastProgress = WallClock::now();
            progress.show(progressText(choices, done, total) + fmt::format(" in {} processes", workers.size()));
        }
    }
    for (Worker& w : workers) {
        int status = 0;
        // Every child is waited for, even after an error, so none stays behind as a zombie. A bad
        // exit status is reported only if no more exact message came through the pipe.
        waitpid(w.pid, &status, 0);
        if (error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) error = "a race process failed";
    }
    // Catches processes that ended normally but delivered fewer races than they were given.
    if (error.empty() && done != total) error = fmt::format("the race processes reported {} of {} races", done, total);
    return error;
}

} // namespace

int runRaceBench(const AppOptions& options) {
    BenchChoices choices;
    std::string error = parseBenchOptions(options.rest, choices);
    const int total = choices.races * static_cast<int>(choices.difficulties.size());
    // The baseline is taken after race 10, so at least one more race is needed to compare it with.
    if (error.empty() && choices.memory && total <= kMemoryBaselineRace)
        error = fmt::format("--memory needs more than {} races", kMemoryBaselineRace);
    // Forked processes would do the racing outside this one, and its resident size would say
    // nothing about them.
    if (error.empty() && choices.memory && choices.jobs > 1) error = "--memory measures this process: it needs --jobs 1";
    if (!error.empty()) {
        std::fprintf(stderr, "velox bench race: %s\n%s\n", error.c_str(), kUsage);
        return 1;
    }
    const std::vector<int>& difficulties = choices.difficulties;
    long baselineKiB = 0;

    // Sized in advance, so that each race can be stored at its own index in whatever order it
    // ends.
    std::vector<RaceRecord> records(static_cast<std::size_t>(total));
    ProgressLine progress;
    const auto batchStarted = WallClock::now();
    if (choices.jobs > 1) {
        error = runInProcesses(options, choices, total, records, progress);
    } else {
        auto lastProgress = WallClock::now();
        for (int index = 0; index < total && error.empty(); ++index) {
            error = runRace(options, choices, index, records[index]);
            // runRace has returned and destroyed its engine by now, so the size includes no live
            // scene.
            if (choices.memory && index + 1 == kMemoryBaselineRace) baselineKiB = residentKiB();
            if (secondsSince(lastProgress) >= 0.25) {
                lastProgress = WallClock::now();
                progress.show(progressText(choices, index + 1, total));
            }
        }
    }
    const double batchSeconds = secondsSince(batchStarted);
    if (!error.empty()) {
        progress.finish("velox bench race: " + error);
        return 1;
    }
    std::vector<DifficultyFigures> figures(difficulties.size());
    double simulated = 0, racing = 0;
    for (const RaceRecord& r : records) {
        // figures runs parallel to the difficulties asked for, which is why the record's index can
        // be used directly.
        add(figures[r.difficulty], r);
        simulated += r.outcome.simulatedSeconds;
        racing += r.wallSeconds;
    }
    progress.finish(fmt::format("velox bench race: {} races", total));

    std::printf("%s", fmt::format("{:<10} {:>6} {:>13} {:>13} {:>13} {:>15} {:>11} {:>10} {:>10}\n", "difficulty",
                                  "races", "cars finished", "races all in", "respawns/car", "slowest/median",
                                  "CPU median", "speed", "start-up")
                          .c_str());
    for (std::size_t d = 0; d < difficulties.size(); ++d) {
        const DifficultyFigures& f = figures[d];
        const double carMedian = median(f.carTimes);
        // Shown as a multiple of the median: 1.00 means that all finishers took equally long. The
        // divisions below print 0 when there is nothing to divide by.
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
    // The first rate divides by the racing time summed over all processes, the second by the time
    // that passed on the wall. 1000 s simulated in 10 s of racing spread over a 4 s batch gives
    // 100x and 250x.
    std::printf("%s", fmt::format("one core: {:.0f}x real time ({:.1f} s simulated in {:.2f} s of racing)\n"
                                  "{} {}: {:.0f}x real time ({:.1f} s simulated in {:.2f} s of wall time, start-ups included)\n",
                                  racing > 0 ? simulated / racing : 0.0, simulated, racing, choices.jobs,
                                  choices.jobs > 1 ? "processes side by side" : "process", batchSeconds > 0 ? simulated / batchSeconds : 0.0,
                                  simulated, batchSeconds)
                          .c_str());
    std::printf("cars finished: share of cars that crossed the line; races all in: share of races every car finished;\n"
                "speed: simulated seconds per wall second of racing, each race on one core; start-up: median per race,\n"
                "before the first frame's grid is built (load, store, scene), not part of the speed. --jobs N races in N\n"
                "processes at once (--jobs all: one per core).\n");
    if (!choices.memory) return 0;
    // The engine of the last race is gone by now, as it was at the baseline.
    const long lastKiB = residentKiB();
    // A baseline of 100000 KiB allows about 105000 KiB at the end. A baseline that could not be
    // read is 0 and fails the check, since flatness was not shown.
    const bool flat = baselineKiB > 0 && lastKiB <= baselineKiB * (1 + kMemoryGrowthLimit);
    std::printf("%s", fmt::format("memory: resident {} KiB after race {}, {} KiB after race {} ({:+.1f}%): {}\n",
                                  baselineKiB, kMemoryBaselineRace, lastKiB, total,
                                  baselineKiB > 0 ? 100.0 * (lastKiB - baselineKiB) / baselineKiB : 0.0,
                                  flat ? "flat" : "GROWN beyond 5%")
                          .c_str());
    return flat ? 0 : 1;
}

} // namespace velox
