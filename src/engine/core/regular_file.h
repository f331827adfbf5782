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

} // namespace velox
