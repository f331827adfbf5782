/*
 * Reads and replaces whole files, and reports trouble as text the caller can show. A read examines
 * the name first, opens it without waiting, then checks the opened descriptor before taking any
 * bytes. A write fills a temp file beside the target and renames it into place; it does not flush
 * the folder entry, which is the separate job of syncDirectory.
 */
#include "engine/core/regular_file.h"

#include <cerrno>
#include <filesystem>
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
    // Errors other than the two "no such name" ones, such as a denied folder, count as something
    // being there, so a caller does not take an unknown for a free name.
    return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

FileRead readRegularFile(const std::string& path, std::string& text, std::string& problem, std::size_t maxBytes) {
    text.clear();
    problem.clear();
    struct stat st {};
    // lstat looks at a link itself, so a link to nothing passes here and is told apart from a
    // missing file when open fails.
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
    // A file of exactly maxBytes is still accepted. This early check saves reading a file that is
    // bound to be refused.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        problem = "is too large (" + std::to_string(st.st_size) + " bytes)";
        ::close(fd);
        return FileRead::Refused;
    }
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 14];
    // Reads until end of file instead of trusting st_size, since the file may change size
    // meanwhile.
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
        // Checked again per block: with a limit of 100 bytes, a file that had 90 at fstat and has
        // since grown to 120 is refused here.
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

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".tmp";
    // A temp file left by a crash is ours to replace; whatever else sits at that name
    // (a link, a pipe) is removed first, never written through or waited on.
    ::unlink(tmp.c_str());
    // O_EXCL makes the open fail if something has appeared at the name since the unlink, instead
    // of writing into it.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = tmp + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    // write may take only part of the data, so each turn goes on from the count already written.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported in its place.
            error = tmp + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on a
    // partial file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void syncDirectory(const std::string& directory) {
    const int dfd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    ::fsync(dfd);
    ::close(dfd);
}

std::string moveAside(const std::string& path, std::string& aside) {
    // Only names known to be taken are skipped: where nothing can be examined the
    // rename below fails and says why.
    auto taken = [](const std::string& p) {
        // lstat again, so that a link to nothing also counts as a taken name.
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0;
    };
    aside = path + ".corrupt";
    for (int n = 2; taken(aside); ++n) aside = path + ".corrupt" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    return ec ? ec.message() : "";
}

} // namespace velox
