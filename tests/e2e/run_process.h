#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace velox::test {

/// For children that open a window in sanitizer builds: the system's GL driver and
/// D-Bus keep a few allocations to process exit, which the leak checker would report as
/// a failed run. Leaks of our own code are caught by the in-process tests.
inline const char* const kNoDriverLeakReports = "ASAN_OPTIONS=detect_leaks=0";

/// What a finished child process left behind.
struct ProcessResult {
    int exitCode = -1; ///< -1 when it could not start or did not exit normally
    std::string output; ///< stdout and (unless asked otherwise) stderr together
    std::string errors; ///< stderr, when it was kept apart (StderrTo::Apart)
};

/// Where a child's standard error goes.
enum class StderrTo { Output, Dropped, Apart };

/// Runs a program (found on PATH) with these arguments and waits for it. `unset` names
/// environment variables the child must not see; `extra` adds "NAME=value" entries.
/// Without `withStderr` only standard output is kept (standard error is dropped).
inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& unset,
                                const std::vector<std::string>& extra, StderrTo stderrTo) {
    ProcessResult result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool keep = true;
        for (const auto& name : unset)
            if (std::strncmp(*e, name.c_str(), name.size()) == 0 && (*e)[name.size()] == '=') keep = false;
        for (const auto& add : extra)
            if (std::strncmp(*e, add.c_str(), add.find('=') + 1) == 0) keep = false;
        if (keep) env.emplace_back(*e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);

    char outPath[] = "/tmp/velox_e2e_outXXXXXX";
    const int fd = mkstemp(outPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    char errPath[] = "/tmp/velox_e2e_errXXXXXX";
    const int errFd = stderrTo == StderrTo::Apart ? mkstemp(errPath) : -1;
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    if (stderrTo == StderrTo::Output) posix_spawn_file_actions_adddup2(&actions, fd, 2);
    else if (stderrTo == StderrTo::Apart) posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    else posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (errFd >= 0) close(errFd);
    if (rc == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    std::ifstream in(outPath);
    result.output.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(outPath);
    if (errFd >= 0) {
        std::ifstream err(errPath);
        result.errors.assign(std::istreambuf_iterator<char>(err), {});
        std::remove(errPath);
    }
    return result;
}

inline ProcessResult runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& unset = {},
                                const std::vector<std::string>& extra = {}, bool withStderr = true) {
    return runProcess(argv, unset, extra, withStderr ? StderrTo::Output : StderrTo::Dropped);
}

/// True when a program is on PATH.
inline bool onPath(const std::string& program) {
    return runProcess({"sh", "-c", "command -v " + program + " >/dev/null"}).exitCode == 0;
}

} // namespace velox::test
