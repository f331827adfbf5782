// Crash safety of the preference store, measured on the real binary.
//
//   velox_store_kill --binary build/release/velox [--kills N] [--seed S] [--faults]
//
// Each round runs `velox race --headless` with race choices other than the stored ones,
// kills it with SIGKILL at a random moment of its short life (which is mostly start-up
// and saving), then reads prefs.json back: it must be a complete, valid store in which
// every key holds its old value or its new one, and the keys one save writes together
// are all old or all new. With --faults (as root, where a tmpfs can be mounted) it also
// runs the game on a full disk and on a read-only data directory: the game runs, says
// once what is wrong, keeps the old file untouched, and writes again once it can.
#include "engine/core/regular_file.h"
#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The environment handed on to the game; POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using velox::PreferenceStore;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kModes[] = {"Arcade", "TimeTrial"};
// The order matters: a name's index here is the number expected under DifficultyChoise, so
// "Expert" is stored as 2.
const char* const kDifficulties[] = {"Easy", "Medium", "Expert"};

// The seed fixes the difficulties drawn and the kill moments, but how far the game has got at such
// a moment still depends on the machine.
struct Options {
    std::string binary;
    int kills = 20;
    unsigned seed = 1;
    bool faults = false;
};

/// Starts the game on `dataDir` with its output in `log`; returns its pid (or -1).
pid_t startRace(const Options& o, const std::string& dataDir, const std::string& mode, const std::string& difficulty,
                const std::string& log) {
    std::vector<std::string> argv = {o.binary, "race", "--headless", "--data-dir", dataDir, "--mode", mode,
                                     "--players", "1", "--difficulty", difficulty, "--frames", "1"};
    std::vector<char*> args;
    // args holds bare pointers into the strings of argv, so argv must stay alive and unchanged
    // until the game is spawned. The list has to end with a null pointer.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The log is emptied at every start, so it holds the latest run alone; faultRound relies on
    // that when it counts messages. Standard error is then sent to the same file.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn reports failure through its return value and may leave pid unspecified, so pid
    // is set back to -1.
    if (posix_spawn(&pid, o.binary.c_str(), &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the game to end and folds both kinds of ending into one number: exit code 3 gives 3,
// death by SIGKILL (signal 9) gives -9. Only 0 counts as a good run.
int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Accepts a store only if the file can be read, parses as a whole and has no fault in any key. The
// caller must pass an empty problem, because text left in it makes the read fail. On failure out
// is not touched.
bool readStore(const std::string& path, PreferenceStore::Values& out, std::string& problem) {
    std::string text;
    if (velox::readRegularFile(path, text, problem) != velox::FileRead::Read) {
        // A reader that gives no reason is reported as a missing file, so a failure has some text
        // to show.
        if (problem.empty()) problem = "missing";
        return false;
    }
    auto parsed = PreferenceStore::parse(text);
    if (!parsed.fileProblem.empty()) problem = parsed.fileProblem;
    else if (!parsed.keyProblems.empty()) problem = "key " + parsed.keyProblems.front().first + ": " + parsed.keyProblems.front().second;
    if (!problem.empty()) return false;
    out = std::move(parsed.values);
    return true;
}

// Strings are put in quotes, so a message can tell the number 1 from the text "1".
std::string text(const PreferenceStore::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
    return "\"" + std::get<std::string>(v) + "\"";
}

// Counts occurrences of the fragment and not lines: a line that holds it twice adds 2. The search
// moves on by one character, so overlapping matches count too.
int countLines(const std::string& file, const std::string& fragment) {
    std::string t, problem;
    velox::readRegularFile(file, t, problem);
    int n = 0;
    for (std::size_t at = t.find(fragment); at != std::string::npos; at = t.find(fragment, at + 1)) ++n;
    return n;
}

// Returns 0 when every round left a good store, 1 when a store was damaged, lost keys or was
// mixed, and 2 when the game could not be started or failed an undisturbed run.
int killRounds(const Options& o, const std::string& work) {
    const std::string data = work + "/data", log = work + "/run.log";
    const std::string prefs = data + "/prefs.json";
    // A complete store to start from, and how long one run lives.
    double longest = 0;
    // Three undisturbed runs leave Arcade and Expert in the store, and the slowest one sets the
    // span in which the kills fall.
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        const pid_t pid = startRace(o, data, kModes[i % 2], kDifficulties[i % 3], log);
        if (pid < 0 || finish(pid) != 0) {
            std::fprintf(stderr, "store_kill: the game does not run: see %s\n", log.c_str());
            return 2;
        }
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::mt19937 random(o.seed);
    // The span reaches a tenth past the slowest run, so a few kills may come after the game has
    // finished; such a round should find the new values.
    std::uniform_real_distribution<double> moment(0, longest * 1.1);
    int sawOld = 0, sawNew = 0, interrupted = 0, damaged = 0, keysLost = 0, mixed = 0;
    std::size_t keys = 0;
    for (int round = 0; round < o.kills; ++round) {
        PreferenceStore::Values before;
        std::string problem;
        // Each round starts from what the one before left behind, so the store goes through many
        // interrupted saves in a row.
        if (!readStore(prefs, before, problem)) {
            std::fprintf(stderr, "store_kill: round %d starts from a damaged store: %s\n", round, problem.c_str());
            return 1;
        }
        keys = std::max(keys, before.size());
        const std::string oldMode = std::get<std::string>(before.at("Which_GameMode"));
        const int oldDifficulty = std::get<int>(before.at("DifficultyChoise"));
        const std::string mode = oldMode == "Arcade" ? "TimeTrial" : "Arcade";
        // Adds 1 or 2 modulo 3, so the result is never the old difficulty: from 2 with a draw of
        // 1, (2 + 1 + 1) % 3 = 1. The mode is flipped too, so both keys can tell an old store from
        // a new one.
        const int difficulty = (oldDifficulty + 1 + static_cast<int>(random() % 2)) % 3;
        const pid_t pid = startRace(o, data, mode, kDifficulties[difficulty], log);
        if (pid < 0) return 2;
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        // The game has not been waited for yet, so even if it has already exited its pid cannot
        // belong to another process.
        kill(pid, SIGKILL);
        // The files are looked at after the process is gone, when it can no longer change them.
        finish(pid);
        // A temp file beside the store marks a save that did not reach its end. symlink_status
        // looks at the name itself and does not follow a link.
        interrupted += fs::exists(fs::symlink_status(prefs + ".tmp"));

        PreferenceStore::Values after;
        if (!readStore(prefs, after, problem)) {
            std::fprintf(stderr, "store_kill: round %d: prefs.json is damaged: %s\n", round, problem.c_str());
            ++damaged;
            // The backup is put in place so that the next round has a store to start from; the
            // damage is already counted.
            fs::copy_file(data + "/prefs.json.bak", prefs, fs::copy_options::overwrite_existing);
            continue;
        }
        // Goes through the keys of the old store, so a key that first appears in this run is not
        // reported. Apart from the two race choices, which are judged below, each value must be
        // exactly what it was.
        for (const auto& [key, value] : before) {
            auto it = after.find(key);
            if (it == after.end()) {
                std::fprintf(stderr, "store_kill: round %d: key %s lost\n", round, key.c_str());
                ++keysLost;
            } else if (it->second != value && key != "Which_GameMode" && key != "DifficultyChoise") {
                std::fprintf(stderr, "store_kill: round %d: key %s changed from %s to %s\n", round, key.c_str(),
                             text(value).c_str(), text(it->second).c_str());
                ++keysLost;
            }
        }
        // The new values differ from the old ones, so a key cannot count as both. One key old and
        // the other new, or a value that is neither, falls through to the mixed count.
        const bool modeNew = after.at("Which_GameMode") == PreferenceStore::Value(mode);
        const bool difficultyNew = after.at("DifficultyChoise") == PreferenceStore::Value(difficulty);
        const bool modeOld = after.at("Which_GameMode") == before.at("Which_GameMode");
        const bool difficultyOld = after.at("DifficultyChoise") == before.at("DifficultyChoise");
        if (modeNew && difficultyNew) ++sawNew;
        else if (modeOld && difficultyOld) ++sawOld;
        else {
            std::fprintf(stderr, "store_kill: round %d: a mix of old and new values\n", round);
            ++mixed;
        }
    }
    // longest * 1100 is the span of longest * 1.1 seconds given in milliseconds.
    std::printf("store_kill: %d kills (seed %u, moments in 0..%.0f ms, stores of %zu keys): %d left the old store, %d the new "
                "one, %d interrupted a save (a temp file left); %d damaged, %d keys lost or changed, %d mixed\n",
                o.kills, o.seed, longest * 1100, keys, sawOld, sawNew, interrupted, damaged, keysLost, mixed);
    return damaged + keysLost + mixed == 0 ? 0 : 1;
}

/// One fault: the game runs, says so once, keeps the old file, and writes again once the
/// fault is gone.
int faultRound(const Options& o, const std::string& work, const char* name, const std::function<void(const std::string&)>& breakIt,
               const std::function<void(const std::string&)>& mendIt) {
    // The log lies beside the data directory and not in it, so the game can still write its
    // messages when the data directory is full or read-only.
    const std::string data = work + "/" + name, log = work + "/" + name + ".log";
    fs::create_directories(data);
    // The fault is confined to a small file system of its own, which is quick to fill. Where
    // mounting is not allowed the round is skipped and counts as passed.
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=256k") != 0) {
        std::printf("store_kill: %s skipped (cannot mount a tmpfs here)\n", name);
        return 0;
    }
    int failures = 0;
    // Notes a failure and carries on, so the fault is still mended and the file system unmounted
    // after a failed check.
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "store_kill: %s: %s (see %s)\n", name, what, log.c_str());
            ++failures;
        }
    };
    // A healthy run first writes Arcade and Easy. Its file is the one that must come through the
    // fault unchanged.
    if (finish(startRace(o, data, "Arcade", "Easy", log)) == 0) {
        std::string good, problem;
        velox::readRegularFile(data + "/prefs.json", good, problem);
        breakIt(data);
        // Other choices than the stored ones give the game something new to save while saving
        // cannot work.
        check(finish(startRace(o, data, "TimeTrial", "Expert", log)) == 0, "the game did not run to its end");
        check(countLines(log, "could not write preferences") == 1, "the failure was not said exactly once");
        std::string now;
        velox::readRegularFile(data + "/prefs.json", now, problem);
        // Compares the raw text, so even a rewrite with equal values but another layout would
        // count as a change.
        check(now == good, "the old file changed");
        mendIt(data);
        check(finish(startRace(o, data, "TimeTrial", "Expert", log)) == 0, "the game did not run once mended");
        PreferenceStore::Values after;
        // The key is looked up only after the store has been read, since after is empty when
        // reading fails.
        check(readStore(data + "/prefs.json", after, problem) && after.at("Which_GameMode") == PreferenceStore::Value("TimeTrial"),
              "the new values were not written once the fault was gone");
    } else {
        check(false, "the game does not run on a tmpfs");
    }
    ::umount2(data.c_str(), MNT_DETACH);
    std::printf("store_kill: %s: %s\n", name, failures ? "FAILED" : "the game ran, said so once, kept the old file, wrote again");
    return failures ? 1 : 0;
}

// Returns how many of the two faults failed, which main uses as the exit status.
int faults(const Options& o, const std::string& work) {
    int failed = 0;
    failed += faultRound(
        o, work, "full-disk",
        [](const std::string& d) {
            std::FILE* f = std::fopen((d + "/filler").c_str(), "wb");
            const std::vector<char> block(4096, 'x');
            // Writes 4096 bytes at a time until the disk is full. The flush is needed because a
            // write may succeed into the stream's own buffer, and the lack of space shows only
            // when the data is passed on.
            while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
            }
            if (f) std::fclose(f);
        },
        [](const std::string& d) { fs::remove(d + "/filler"); });
    // A remount changes the flags of the mounted file system and keeps its files, so the good
    // store is still there during the fault and after it.
    failed += faultRound(
        o, work, "read-only",
        [](const std::string& d) { ::mount(nullptr, d.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=256k"); },
        [](const std::string& d) { ::mount(nullptr, d.c_str(), nullptr, MS_REMOUNT, "size=256k"); });
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last matches no branch and ends in the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (a == "--binary" && hasValue) o.binary = argv[++i];
        else if (a == "--kills" && hasValue) o.kills = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue) o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--faults") o.faults = true;
        else {
            std::fprintf(stderr, "usage: velox_store_kill --binary VELOX [--kills N] [--seed S] [--faults]\n");
            return 2;
        }
    }
    if (o.binary.empty()) {
        std::fprintf(stderr, "store_kill: --binary is needed\n");
        return 2;
    }
    // The process id in the name keeps runs at the same time apart; the remove_all clears what an
    // earlier process with the same id may have left.
    const std::string work = fs::temp_directory_path() / ("velox-store-kill-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    int status = killRounds(o, work);
    // The faults are tried only after the kill rounds have passed, so a first failure keeps its
    // own exit status and files.
    if (status == 0 && o.faults) status = faults(o, work);
    if (status == 0) fs::remove_all(work);
    else std::fprintf(stderr, "store_kill: the files are kept in %s\n", work.c_str());
    return status;
}
