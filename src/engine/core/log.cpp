#include "engine/core/log.h"

#include <fcntl.h>
#include <unistd.h>

namespace velox {

Log::~Log() { closeFile(); }

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    // Not fopen: a pipe at that name with nobody reading would block the start forever.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_file = ::fdopen(fd, "w");
    if (!m_file) ::close(fd);
    return m_file != nullptr;
}

void Log::closeFile() {
    std::lock_guard lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

void Log::write(LogLevel level, std::string_view line) {
    std::lock_guard lock(m_mutex);
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // One message is one line, whatever it carries.
    std::string flat(line);
    for (char& c : flat)
        if (c == '\n' || c == '\r') c = ' ';
    if (!m_quiet && level >= m_stderrLevel) std::fprintf(stderr, "velox: %s%s\n", prefix, flat.c_str());
    if (m_file) {
        std::fprintf(m_file, "%s%s\n", prefix, flat.c_str());
        std::fflush(m_file);
    }
    if (m_observer) m_observer(level, flat);
}

} // namespace velox
