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
    std::string store() {
        std::ifstream in(dir / "data" / "prefs.json");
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

} // namespace
} // namespace velox::test
