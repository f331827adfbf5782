#include "engine/core/log.h"

namespace velox {

Log::~Log() { closeFile(); }

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_file = std::fopen(path.c_str(), "w");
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
