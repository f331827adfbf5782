#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace velox::test {

/// A content folder under `dir` that is the game's own, except that its build list holds
/// only `sceneFile` (a scene of the game's content, as `name`): the game then starts on
/// it. The folders are links to the real ones, so the scene finds its assets.
/// `ownFolder` names a folder that is made empty and real instead of linked (for a run
/// that writes into it).
inline std::filesystem::path contentStartingOn(const std::filesystem::path& dir, const std::string& name,
                                               const std::string& sceneFile, const std::string& ownFolder = {}) {
    namespace fs = std::filesystem;
    const fs::path content = dir / "content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(VELOX_TEST_CONTENT_DIR)) {
        const fs::path file = entry.path().filename();
        if (file == "build_list.json") continue;
        if (file == ownFolder) fs::create_directories(content / file);
        else fs::create_symlink(entry.path(), content / file);
    }
    std::ofstream(content / "build_list.json") << R"({"scenes": [{"name": ")" << name << R"(", "file": ")" << sceneFile
                                               << R"("}]})";
    return content;
}

} // namespace velox::test
