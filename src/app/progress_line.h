#pragma once

#include <cstdio>
#include <string>

#include <unistd.h>

namespace velox {

/// One progress line on stderr: on a terminal it rewrites itself in place; into a file
/// or a pipe each update is a line of its own (callers keep them to a few a second).
class ProgressLine {
public:
    ProgressLine() : m_terminal(isatty(STDERR_FILENO) != 0) {}
    void show(const std::string& text) {
        if (m_terminal) std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
        else std::fprintf(stderr, "%s\n", text.c_str());
        m_shown = true;
    }
    /// The last update, which stays.
    void finish(const std::string& text) {
        if (m_terminal && m_shown) std::fprintf(stderr, "\r%s\x1b[K\n", text.c_str());
        else std::fprintf(stderr, "%s\n", text.c_str());
    }

private:
    bool m_terminal;
    bool m_shown = false;
};

} // namespace velox
