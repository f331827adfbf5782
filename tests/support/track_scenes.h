#pragma once

// The track scenes of the game's build list (every entry under scenes/tracks/), for tests
// that must hold on every track.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace velox::test {

struct TrackScene {
    std::string name; ///< the scene's name in the build list, e.g. "Track_02"
    std::string file; ///< relative to the content folder
};

inline std::vector<TrackScene> trackScenes() {
    std::ifstream in(std::string(VELOX_TEST_CONTENT_DIR) + "/build_list.json");
    const auto list = nlohmann::json::parse(in, nullptr, false);
    std::vector<TrackScene> tracks;
    if (!list.is_object() || !list.contains("scenes")) return tracks;
    for (const auto& entry : list["scenes"]) {
        const std::string file = entry.value("file", "");
        if (file.rfind("scenes/tracks/", 0) == 0) tracks.push_back({entry.value("name", ""), file});
    }
    return tracks;
}

inline void PrintTo(const TrackScene& t, std::ostream* os) { *os << t.name; }

/// For INSTANTIATE_TEST_SUITE_P: names each case after its track.
inline std::string trackCaseName(const ::testing::TestParamInfo<TrackScene>& info) { return info.param.name; }

} // namespace velox::test
