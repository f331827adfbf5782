#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <csignal>
#include <unistd.h>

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

/// Plays the game headless from a script written into `dir` (run.vxs), with its store in
/// `dir`/data; no display and no sound server are seen, so the run must need neither.
inline ProcessResult playScriptHeadless(const std::string& dir, const std::string& script,
                                        const std::vector<std::string>& extra = {}) {
    const std::string file = dir + "/run.vxs";
    std::ofstream(file) << script;
    std::vector<std::string> args{VELOX_TEST_BINARY, "--headless", "--data-dir", dir + "/data", "--script", file};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProcess(args, {"DISPLAY", "WAYLAND_DISPLAY", "ALSOFT_DRIVERS"});
}

/// A child left running while the test acts on it (signals, kills), its standard output
/// and error going to one file that can be read at any moment.
class RunningProcess {
public:
    explicit RunningProcess(const std::vector<std::string>& argv) {
        std::vector<std::string> argCopy = argv;
        std::vector<char*> args;
        for (auto& a : argCopy) args.push_back(a.data());
        args.push_back(nullptr);
        const int fd = mkstemp(m_outPath);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fd, 1);
        posix_spawn_file_actions_adddup2(&actions, fd, 2);
        if (posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fd);
    }
    ~RunningProcess() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        std::remove(m_outPath);
    }
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    bool started() const { return m_pid > 0; }
    std::string output() const {
        std::ifstream in(m_outPath);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    /// Waits (up to `seconds`) until the output holds `fragment`.
    bool waitForOutput(const std::string& fragment, double seconds) const {
        for (int i = 0; i < seconds * 100; ++i) {
            if (output().find(fragment) != std::string::npos) return true;
            usleep(10000);
        }
        return false;
    }
    void signal(int sig) const {
        if (m_pid > 0) kill(m_pid, sig);
    }
    /// Waits (up to `seconds`, then kills it) for the end: the exit status, -signal when
    /// a signal ended it, -1000 when it had to be killed or never started.
    int wait(double seconds = 60) {
        int status = 0;
        for (int i = 0; m_pid > 0 && i < seconds * 100; ++i) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1000;
    }

private:
    pid_t m_pid = -1;
    char m_outPath[32] = "/tmp/velox_e2e_runXXXXXX";
};

/// True when a program is on PATH.
inline bool onPath(const std::string& program) {
    return runProcess({"sh", "-c", "command -v " + program + " >/dev/null"}).exitCode == 0;
}

} // namespace velox::test
