#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace velox {

enum class LogLevel { Info, Warning, Error };

/// The engine log: one line per message, to stderr and (once a data directory is known)
/// to `velox.log`. Owned by the Engine; everything that logs holds a reference to it.
class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Also append every line to this file (truncated when opened). Returns false when
    /// the file cannot be opened; logging to stderr goes on.
    bool openFile(const std::string& path);
    void closeFile();

    /// Lines below this level are dropped from stderr (the file keeps everything).
    void setStderrLevel(LogLevel level) { m_stderrLevel = level; }
    /// Silences stderr entirely (tests that provoke errors on purpose).
    void setQuiet(bool quiet) { m_quiet = quiet; }

    /// Every line also goes to this observer (tests read the log through it).
    void setObserver(std::function<void(LogLevel, std::string_view)> observer) { m_observer = std::move(observer); }

    void write(LogLevel level, std::string_view line);

    template <typename... Args>
    void info(fmt::format_string<Args...> f, Args&&... args) { write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...)); }
    template <typename... Args>
    void warning(fmt::format_string<Args...> f, Args&&... args) { write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...)); }
    template <typename... Args>
    void error(fmt::format_string<Args...> f, Args&&... args) { write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...)); }

private:
    std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    LogLevel m_stderrLevel = LogLevel::Info;
    bool m_quiet = false;
    std::function<void(LogLevel, std::string_view)> m_observer;
};

} // namespace velox
