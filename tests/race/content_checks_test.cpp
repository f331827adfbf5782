/*
 * Writes small scene files into a test content folder, loads them and checks the text of the error
 * that comes back. An empty string means the load succeeded, so the tests search the returned text
 * for the file, the JSON path and the reason. Scenes are given inline, while the car test damages
 * a copy of a real template and places it through a scene.
 */
#include "engine/data/data_fixture.h"

#include "app/register_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velox::test {
namespace {

/// Designer files with a part missing are refused when they load, with the file, the
/// JSON path and what is missing, and nothing of them stays loaded.
class ContentChecks : public ContentFixture {
protected:
    // The base SetUp comes first because the copying below needs its root folder. The types are
    // registered before any load, since the scenes name their components by type.
    void SetUp() override {
        ContentFixture::SetUp();
        registerGameTypes(world.engine.types());
        // The real content beside the test's own files, so real cars can be broken.
        for (const char* dir : {"templates", "assets", "audio", "models"})
            std::filesystem::copy(std::string(VELOX_TEST_CONTENT_DIR) + "/" + dir, root / dir,
                                  std::filesystem::copy_options::recursive);
    }
    // Each call overwrites the same scene file, so one test can load several variants in turn.
    std::string load(const std::string& sceneText) {
        write("scenes/track.json", sceneText);
        return world.engine.scenes().loadFileNow("scenes/track.json", "Track");
    }
    // A file that can't be opened gives an empty string, not an error, so callers must check for
    // that.
    static std::string readRealFile(const std::string& file) {
        std::ifstream in(std::string(VELOX_TEST_CONTENT_DIR) + "/" + file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ContentChecks, TrackWithoutItsPathIsALoadingError) {
    const std::string error = load(R"({ "objects": [ { "name": "Track", "components": [ { "type": "TrackBuilder" } ] } ] })");
    EXPECT_NE(error.find("scenes/track.json: /objects/0/components/0: the track has no object \"Track_Path\""), std::string::npos)
        << error;
    // A successful load would have put a scene called "Track" here.
    EXPECT_EQ(world.scene().name(), "Test") << "the running scene stays";
}

TEST_F(ContentChecks, TrackWithTwoWaypointsIsALoadingError) {
    const std::string error = load(R"({ "objects": [
      { "name": "Track_Path", "components": [ { "type": "TrackPath", "waypoints": [[0, 0, 0], [0, 0, 50]] } ] },
      { "name": "Track", "components": [ { "type": "TrackBuilder" } ] } ] })");
    EXPECT_NE(error.find("/objects/1/components/0: \"Track_Path\" has 2 waypoints; a track needs at least 3"), std::string::npos)
        << error;
}

TEST_F(ContentChecks, CountdownOfMoreThanSixtyTextsIsALoadingError) {
    // Builds a list that counts down to 1, with a comma before each entry but the first: 3 gives
    // "3", "2", "1".
    auto scene = [](int texts) {
        std::string list;
        for (int i = 0; i < texts; ++i) list += (i ? ", \"" : "\"") + std::to_string(texts - i) + "\"";
        return R"({ "objects": [ { "name": "Game_Manager", "components": [ { "type": "Countdown", "list_Txt": [)" + list +
               "] } ] } ] }";
    };
    // Sixty is the largest count accepted; 61 just below is the first one refused.
    EXPECT_EQ(load(scene(60)), "") << "sixty texts: one a second for a minute";
    const std::string error = load(scene(61));
    EXPECT_NE(error.find("scenes/track.json: /objects/0/components/0: the countdown has 61 texts"), std::string::npos)
        << error;
}

TEST_F(ContentChecks, CarTemplateWithoutItsDrivePointNamesTheTemplateAndThePart) {
    // The real car with its drive-force point taken out.
    std::string car = readRealFile("templates/cars/velox_comet.json");
    ASSERT_FALSE(car.empty());
    const auto at = car.find("\"t_ApplyForce\"");
    // Stops here if the key is gone, because replace with npos would throw instead of failing with
    // a clear message.
    ASSERT_NE(at, std::string::npos);
    // Renaming the key keeps the JSON valid while the part is no longer found under its name. The
    // quotes in the search keep longer names that contain it from matching.
    car.replace(at, std::string("\"t_ApplyForce\"").size(), "\"//t_ApplyForce\"");
    write("templates/cars/broken.json", car);
    const std::string error = load(R"({ "objects": [ { "template": "templates/cars/broken.json", "name": "P1" } ] })");
    EXPECT_NE(error.find("templates/cars/broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("missing required part t_ApplyForce"), std::string::npos) << error;
}

} // namespace
} // namespace velox::test
