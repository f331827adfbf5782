// Every track scene is written by tools/tracks/make_tracks.py from its own source file and
// the race machinery of the first track (race manager, cameras, menus and HUD, touch
// buttons, pause, sound). Whoever changes that machinery in track_01.json must run the
// script so that every track takes it up; this catches the forgotten run.

#include "support/track_scenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace velox::test {
namespace {

nlohmann::json readScene(const std::string& file) {
    std::ifstream in(std::string(VELOX_TEST_CONTENT_DIR) + "/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

bool trackOwned(const nlohmann::json& object) {
    const std::string name = object.value("name", "");
    for (const char* own : {"Track_Path", "Track", "StartLine_lapCounter", "Sun", "Scenery"})
        if (name == own) return true;
    return object.value("tag", "") == "TriggerAI";
}

/// The scene's objects less those each track has of its own; the race manager less its
/// difficulty rows.
nlohmann::json sharedObjects(const nlohmann::json& scene) {
    nlohmann::json shared = nlohmann::json::array();
    for (const auto& object : scene["objects"]) {
        if (trackOwned(object)) continue;
        nlohmann::json copy = object;
        if (copy.value("name", "") == "Game_Manager") {
            auto& components = copy["components"];
            for (auto it = components.begin(); it != components.end();)
                it = (*it).value("type", "") == "DifficultyManager" ? components.erase(it) : it + 1;
        }
        shared.push_back(copy);
    }
    return shared;
}

class TrackSceneFiles : public ::testing::TestWithParam<TrackScene> {};
INSTANTIATE_TEST_SUITE_P(BuildList, TrackSceneFiles, ::testing::ValuesIn(trackScenes()), trackCaseName);

TEST_P(TrackSceneFiles, ShareTheRaceMachineryOfTheFirstTrack) {
    const nlohmann::json first = readScene("scenes/tracks/track_01.json");
    const nlohmann::json scene = readScene(GetParam().file);
    ASSERT_TRUE(first.is_object() && scene.is_object()) << GetParam().file;
    EXPECT_EQ(scene.value("name", ""), GetParam().name) << "the scene is named as in the build list";
    const nlohmann::json a = sharedObjects(first), b = sharedObjects(scene);
    ASSERT_EQ(a.size(), b.size()) << GetParam().file << ": run python3 tools/tracks/make_tracks.py";
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << GetParam().file << ": object " << a[i].value("name", "") << " differs from track_01.json's"
                              << "; run python3 tools/tracks/make_tracks.py";
}

// The tables over the tracks read the build list: an unreadable list must not leave them empty.
TEST(TrackSceneFiles, TheBuildListHoldsTheTracks) {
    const auto tracks = trackScenes();
    ASSERT_GE(tracks.size(), 3u);
    EXPECT_EQ(tracks.front().name, "Track_01");
}

} // namespace
} // namespace velox::test
