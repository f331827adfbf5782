// The whole game from a fresh store, driven by a script through the real binary: the
// consent page, the launch screen, the menus, a car and a track, the loading page, the
// race, its pause page and back to the menu.
#include "e2e/run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velox::test {
namespace {

class FrontEnd : public ::testing::Test {
protected:
    ProcessResult play(const std::string& script) { return playScriptHeadless(dir.string(), script); }
    std::string store() { return file(dir / "data" / "prefs.json"); }
    std::string log() { return file(dir / "data" / "velox.log"); }
    static std::string file(const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// The scenes in the order they started running ("scene 'NAME' is running").
    static std::vector<std::string> scenes(const std::string& output) {
        std::vector<std::string> names;
        const std::string mark = "scene '", running = "' is running";
        for (auto at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
            const auto end = output.find('\'', at + mark.size());
            if (end == std::string::npos || output.compare(end, running.size(), running) != 0) continue;
            names.push_back(output.substr(at + mark.size(), end - at - mark.size()));
        }
        return names;
    }
    ScratchDir scratch{"velox-front-end"};
    std::filesystem::path dir = scratch.path();
};

TEST_F(FrontEnd, AFirstRunGoesFromConsentThroughTheMenusIntoARaceAndBackAndTheNextStartSkipsConsent) {
    // Every press lands on the widget that has the focus: Accept, Solo, Arcade, the car
    // page (right arrow: the next car), Choose track, Play; in the race Escape pauses,
    // and the pause page's main menu button (below the sound switch) leaves.
    const ProcessResult first = play("at 0.5s key press Return\n"
                                     "at 3.5s key press Return\n"
                                     "at 4.0s key press Return\n"
                                     "at 4.5s key press RightArrow\n"
                                     "at 5.0s key press Return\n"
                                     "at 5.5s key press Return\n"
                                     "at 10s key press Escape\n"
                                     "at 10.5s key press DownArrow\n"
                                     "at 11s key press Return\n"
                                     "at 13s quit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(scenes(first.output), (std::vector<std::string>{"Consent", "Launch", "MainMenu", "Track_01", "MainMenu"}))
        << first.output;
    EXPECT_NE(first.output.find("Start for the first Time"), std::string::npos);
    const std::string prefs = store();
    for (const char* stored : {R"("accept": 1)", R"("HowManyPlayers": 1)", R"("Which_GameMode": "Arcade")",
                               R"("Player_0_CarLastSelection": 1)", R"("Player_0_Car": "Velox_Bison")", R"("WeAreOnTrack": 0)",
                               R"("Track_01_Lock": "Unlocked")", R"("LastTableLoaded": 0)"})
        EXPECT_NE(prefs.find(stored), std::string::npos) << stored << " in\n" << prefs;

    const ProcessResult second = play("at frame 3 quit\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(scenes(second.output), (std::vector<std::string>{"Consent", "Launch"})) << "consent given: straight on\n" << second.output;
}

// With --autopilot the computer drives player 1's car through a whole Arcade race that
// the menus set up; the results page's "MAIN MENU" button (right of RESTART) leads back
// to the menu's track page. Nobody presses Escape, so only the results page can leave
// the race.
TEST_F(FrontEnd, TheAutopilotFinishesARaceStartedFromTheMenusAndTheResultsPageLeadsBackToTheMenu) {
    const ProcessResult run = playScriptHeadless(dir.string(),
                                                 "at 0.5s key press Return\n"
                                                 "at 3.5s key press Return\n"
                                                 "at 4.0s key press Return\n"
                                                 "at 4.5s key press RightArrow\n"
                                                 "at 5.0s key press Return\n"
                                                 "at 5.5s key press Return\n"
                                                 "at 200s key press RightArrow\n"
                                                 "at 200.5s key press Return\n"
                                                 "at 203s quit\n",
                                                 {"--autopilot"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string logged = log();
    EXPECT_EQ(scenes(logged), (std::vector<std::string>{"Consent", "Launch", "MainMenu", "Track_01", "MainMenu"})) << logged;
    // The race's menu showed the results page, then the main menu came back on its track page.
    const auto results = logged.find("shows page 6 (Page_Results)");
    ASSERT_NE(results, std::string::npos) << logged;
    EXPECT_NE(logged.find("shows page 2 (", logged.find("scene 'MainMenu' is running", results)), std::string::npos) << logged;
    const std::string prefs = store();
    EXPECT_NE(prefs.find(R"("WeAreOnTrack": 0)"), std::string::npos) << prefs;
    // Player 1's race time in milliseconds: a finished race of three laps takes more than a minute.
    const auto score = prefs.find(R"("CurrentScore": )");
    ASSERT_NE(score, std::string::npos) << prefs;
    EXPECT_GT(std::stol(prefs.substr(score + 16)), 60000) << prefs;
}

} // namespace
} // namespace velox::test
