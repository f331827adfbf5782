#include "engine/core/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velox {

namespace {
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a pipe";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a regular file";
}
} // namespace

bool somethingAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

FileRead readRegularFile(const std::string& path, std::string& text, std::string& problem, std::size_t maxBytes) {
    text.clear();
    problem.clear();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        problem = std::string("cannot be examined: ") + std::strerror(errno);
        return FileRead::Refused;
    }
    // O_NONBLOCK: opening a pipe with no writer must not wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT && S_ISLNK(st.st_mode)) problem = "is a link to nothing";
        else if (errno == ELOOP) problem = "is a loop of links";
        else problem = std::string("cannot be read: ") + std::strerror(errno);
        return FileRead::Refused;
    }
    // Checked on what was opened, so nothing can be swapped in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = kindOf(st.st_mode);
        ::close(fd);
        return FileRead::Refused;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        problem = "is too large (" + std::to_string(st.st_size) + " bytes)";
        ::close(fd);
        return FileRead::Refused;
    }
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            text.clear();
            return FileRead::Refused;
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            problem = "is too large";
            ::close(fd);
            text.clear();
            return FileRead::Refused;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileRead::Read;
}

} // namespace velox
