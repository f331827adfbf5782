#pragma once

#include "engine/core/scene_manager.h"

#include <cctype>
#include <string>

namespace velox {

/// Where the track scenes live in the content folder: a build-list entry whose file is
/// under it is a track, whatever its build index.
inline constexpr const char* kTrackFolder = "scenes/tracks/";

inline bool isTrackScene(const BuildEntry& entry) { return entry.file.rfind(kTrackFolder, 0) == 0; }

/// The text in lower case (ASCII), for names the command line matches without case.
inline std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace velox
