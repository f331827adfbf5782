#pragma once

#include <string>

namespace velox {

enum class FileRead {
    Read,    ///< the text is the whole file
    Missing, ///< nothing at that name
    Refused, ///< something is there but it is not a regular file we may read
};

/// Reads a whole regular file. Never blocks and never throws: a directory, a pipe, a
/// device, a symbolic-link loop or a link to nothing is refused with `problem` saying
/// which ("is a directory", "cannot be read: Permission denied", ...); so is a file
/// larger than `maxBytes`.
FileRead readRegularFile(const std::string& path, std::string& text, std::string& problem,
                         std::size_t maxBytes = std::size_t(1) << 30);

/// True when anything at all is at `path`, even a link to nothing; never throws.
bool somethingAt(const std::string& path);

/// Replaces `path` with `text` so that it is the old file or the new one at every
/// moment: a temp file beside it, fsync, rename over it. False with `error` (the path
/// and the reason) when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

/// Flushes a folder's entries (after renames into it); failures are ignored.
void syncDirectory(const std::string& directory);

/// Moves what is at `path` aside under the first free name `path.corrupt`,
/// `path.corrupt2`, ... (put in `aside`). Returns "" or why it could not be moved.
std::string moveAside(const std::string& path, std::string& aside);

} // namespace velox
