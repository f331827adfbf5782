// The settings page's quality check marks and resolution steps, over a display with a
// list of modes chosen by each test.
#include "engine/services/application.h"
#include "engine/services/display_control.h"
#include "engine/ui/text.h"
#include "frontend/quality_selector.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// Stands in for the real screen behind Application. It reports the modes and size a test gave it,
// and setResolution accepts whatever it is asked for and records it, so the tests read the request
// back from the fields.
class ListedDisplay : public DisplayControl {
public:
    std::vector<Resolution> modes;
    Resolution screen;
    bool fullScreen = false;
    std::vector<Resolution> resolutions() const override { return modes; }
    Resolution currentResolution() const override { return screen; }
    bool setResolution(int width, int height, bool full) override {
        screen = {width, height, 60};
        fullScreen = full;
        return true;
    }
    bool isFullScreen() const override { return fullScreen; }
};

// Builds a settings page around one QualitySelector: a label, four check marks and an Application
// that talks to the listed display. When the constructor returns the first frame has run, so
// label, index and marks can be read at once.
struct SelectorWorld {
    explicit SelectorWorld(std::vector<Resolution> modes, Resolution screen) {
        display.modes = std::move(modes);
        display.screen = screen;
        app = &world.engine.setService(std::make_unique<Application>(world.engine, &display));
        Object& page = world.create("Page_Settings");
        selector = &page.addComponent<QualitySelector>();
        // The label and marks are hooked up before the first frame, because the selector fills
        // them in during it.
        selector->txt_Resolution = &world.create("Txt_Resolution").addComponent<Text>();
        for (int i = 0; i < 4; ++i) selector->l_QualityCheckmarks.push_back(&world.create("Checkmark_" + std::to_string(i)));
        world.stepFrames(1);
    }
    std::string label() const { return selector->txt_Resolution->text; }
    std::vector<bool> marks() const {
        std::vector<bool> on;
        for (Object* o : selector->l_QualityCheckmarks) on.push_back(o->activeSelf());
        return on;
    }

    // Declared before the world, so it is destroyed after it: the Application owned by the engine
    // was given this display's address.
    ListedDisplay display;
    TestWorld world;
    Application* app = nullptr;
    QualitySelector* selector = nullptr;
};

// 1280x720 and 1280x800 share a width, which gives the stepping cases an entry to pass over. No
// two entries share a height.
const std::vector<Resolution> kModes = {{800, 600, 60}, {1280, 720, 60}, {1280, 800, 60}, {1920, 1080, 60}};

TEST(QualitySelector, FirstFrameShowsTheScreenAndFindsItsLastEntry) {
    // The same size twice (two refresh rates): the last one is taken.
    SelectorWorld w({{800, 600, 60}, {1280, 720, 50}, {1280, 720, 60}, {1920, 1080, 60}}, {1280, 720, 60});
    EXPECT_EQ(w.label(), "1280x720");
    // Entries 1 and 2 are both 1280x720, so a search that stopped at the first match would give 1
    // here.
    EXPECT_EQ(w.selector->currentResolution, 2);
    SelectorWorld unknown(kModes, {1000, 700, 60});
    EXPECT_EQ(unknown.label(), "1000x700");
    EXPECT_EQ(unknown.selector->currentResolution, 0) << "no entry matches: the index keeps its value";
}

// A step goes on until it meets an entry that differs from the starting one in both width and
// height. From 1280x720 upwards, 1280x800 has the same width and is passed, and 1920x1080 differs
// in both and is taken. When no entry qualifies, as in the last two cases, the step must still
// end, back on the entry it began with.
TEST(QualitySelector, ResolutionStepsPassEntriesSharingAWidthOrAHeight) {
    struct Case {
        std::vector<Resolution> modes;
        Resolution screen;
        int step;
        std::string shown;
        int index;
    };
    const Case cases[] = {
        {kModes, {1280, 720, 60}, 1, "1920x1080", 3},  // passes 1280x800: same width
        {kModes, {1280, 720, 60}, -1, "800x600", 0},
        {kModes, {800, 600, 60}, -1, "1920x1080", 3},  // wraps below the first entry
        {kModes, {1920, 1080, 60}, 1, "800x600", 0},   // wraps past the last
        {kModes, {1280, 800, 60}, -1, "800x600", 0},   // passes 1280x720
        {{{1280, 720, 60}}, {1280, 720, 60}, 1, "1280x720", 0},   // one entry: back on it
        {{{1280, 720, 60}}, {1280, 720, 60}, -1, "1280x720", 0},
        {{{1280, 720, 60}, {1280, 800, 60}, {1280, 1024, 60}}, {1280, 800, 60}, 1, "1280x800", 1}, // all one width
        {{{800, 720, 60}, {1280, 720, 60}, {1920, 720, 60}}, {800, 720, 60}, -1, "800x720", 0},    // all one height
    };
    for (const Case& c : cases) {
        SelectorWorld w(c.modes, c.screen);
        // The label is read before the step, so a failure names the resolution the case started
        // from.
        SCOPED_TRACE(w.label() + " step " + std::to_string(c.step));
        w.selector->ChooseResolution(c.step);
        EXPECT_EQ(w.label(), c.shown);
        EXPECT_EQ(w.selector->currentResolution, c.index);
        // The two Last fields hold the size the step started from, not the size it arrived at.
        EXPECT_EQ(w.selector->LastWidthResolution, c.screen.width);
        EXPECT_EQ(w.selector->LastHeightResolution, c.screen.height);
        EXPECT_EQ(w.display.screen, c.screen) << "stepping alone never changes the screen";
    }
}

TEST(QualitySelector, ValidateSetsTheShownResolutionFullScreen) {
    SelectorWorld w(kModes, {1280, 720, 60});
    w.selector->ChooseResolution(1);
    // ChooseResolution moved just the label and index, from entry 1 past 1280x800 to entry 3. This
    // call is what hands 1920x1080 to the display.
    w.selector->ValidateResolution();
    EXPECT_EQ(w.display.screen.width, 1920);
    EXPECT_EQ(w.display.screen.height, 1080);
    EXPECT_TRUE(w.display.fullScreen);
    // The choice must also reach the settings the Application keeps, not just the display.
    EXPECT_EQ(w.app->keptSettings().width, 1920);
    EXPECT_TRUE(w.app->keptSettings().fullScreen);
    // A window of a size the list lacks: the label showed it, Apply sets the entry the
    // index stands on, and the label then says so.
    SelectorWorld odd(kModes, {1000, 700, 60});
    odd.selector->ValidateResolution();
    // 1000x700 matches nothing, so the index is still 0, and entry 0 of the list is 800x600.
    EXPECT_EQ(odd.display.screen.width, 800);
    EXPECT_EQ(odd.label(), "800x600");
}

TEST(QualitySelector, CheckMarksFollowTheChosenLevel) {
    SelectorWorld w(kModes, {1280, 720, 60});
    EXPECT_EQ(w.marks(), (std::vector<bool>{false, false, true, false})) << "the default level is High, the third";
    w.selector->ChooseQualitySettings(0);
    EXPECT_EQ(w.app->qualityLevel(), 0);
    EXPECT_EQ(w.app->quality().name, "Low");
    EXPECT_EQ(w.marks(), (std::vector<bool>{true, false, false, false}));
    w.selector->ChooseQualitySettings(1);
    EXPECT_EQ(w.marks(), (std::vector<bool>{false, true, false, false}));
    // The expected sample count comes from the level table itself, so the test still holds when a
    // level's settings are changed.
    EXPECT_EQ(w.app->quality().msaaSamples, w.app->qualityLevels()[1].msaaSamples) << "expensive changes apply at once";
}

} // namespace
} // namespace velox::test
