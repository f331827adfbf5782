// The first track's name-entry page played as a player would: with the keyboard, a pad
// and the mouse, after a Time Trial that ended at 83.25 s.

#include "race/finished_time_trial.h"

#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// Ends in a slash so that a control's name can be appended directly to form its scene path.
constexpr const char* kPage = "Canvas_MainMenu/Page_NameEntry/";

struct NameEntryPage : FinishedTimeTrial {
    std::string name() { return world.scene().find(std::string(kPage) + "Txt_PlayerName")->getComponent<Text>()->text; }
    Object* selected() { return Game_Manager::instance->eventSystem->selected(); }
    // Having no selection gives a readable text, so a lost focus shows up as a failed comparison
    // instead of a null access.
    std::string selectedName() { return selected() ? selected()->name() : "(nothing)"; }
    // Press and release each get their own frame, so two calls with the same key count as two
    // separate presses.
    void key(KeyCode code) {
        input->queueKey(code, true);
        world.stepFrames(1);
        input->queueKey(code, false);
        world.stepFrames(1);
    }
    void click(const std::string& control) {
        // The position is looked up at each click, from where the control is shown at that moment.
        const glm::vec2 at = shownCentre(*world.scene().find(kPage + control));
        input->queueMouseButton(0, true, at);
        world.stepFrames(1);
        input->queueMouseButton(0, false, at);
        world.stepFrames(1);
    }
};

TEST(NameEntryPage, TheKeyboardSpellsANameAndSavesIt) {
    NameEntryPage p;
    EXPECT_EQ(p.selectedName(), "LetterWheel") << "the wheel has the focus when the page opens";
    p.key(Key::RightArrow); // E to F
    p.key(Key::Return);
    // Two steps back from F pass E and reach D, since adding a letter doesn't move the wheel.
    p.key(Key::LeftArrow);
    p.key(Key::LeftArrow);
    p.key(Key::Return);
    EXPECT_EQ(p.name(), "FD");
    EXPECT_EQ(p.selectedName(), "LetterWheel") << "turning the wheel keeps the focus on it";
    p.key(Key::DownArrow);
    EXPECT_EQ(p.selectedName(), "Btn_AddLetter");
    p.key(Key::LeftArrow);
    EXPECT_EQ(p.selectedName(), "Btn_DeleteLetter");
    p.key(Key::Return);
    EXPECT_EQ(p.name(), "F");
    // Focus is on the delete button, so the first press returns to the add button and the second
    // reaches validate.
    p.key(Key::RightArrow);
    p.key(Key::RightArrow);
    EXPECT_EQ(p.selectedName(), "Btn_ValidateLetter");
    p.key(Key::Return);
    EXPECT_EQ(p.prefs->getString("Track_01_Lead"), "F,83250,,83250,");
    EXPECT_EQ(p.page(), 6) << "on to the results page";
}

TEST(NameEntryPage, APadTurnsTheWheelAndItsValidateButtonAddsTheLetter) {
    NameEntryPage p;
    const int pad = p.input->newVirtualPadId();
    p.input->queuePadConnected(pad, "Test pad");
    // The pad gets a frame to connect before its first button event.
    p.world.stepFrames(1);
    auto button = [&](int b) {
        p.input->queuePadButton(pad, b, true);
        p.world.stepFrames(1);
        p.input->queuePadButton(pad, b, false);
        p.world.stepFrames(1);
    };
    button(3);  // d-pad right: E to F
    button(16); // the player's Validate button
    button(2);  // d-pad left
    button(16);
    EXPECT_EQ(p.name(), "FE");
}

TEST(NameEntryPage, TheMouseClicksTheWheelsButtons) {
    NameEntryPage p;
    // Two steps from E select G, which is added once by the button and once by the wheel; one step
    // back then gives F.
    p.click("Btn_NextLetter");
    p.click("Btn_NextLetter");
    p.click("Btn_AddLetter");
    p.click("LetterWheel"); // the wheel itself takes the letter too
    p.click("Btn_PrevLetter");
    p.click("Btn_AddLetter");
    EXPECT_EQ(p.name(), "GGF");
    p.click("Btn_DeleteLetter");
    EXPECT_EQ(p.name(), "GG");
    p.click("Btn_ValidateLetter");
    EXPECT_EQ(p.prefs->getString("Track_01_Lead"), "GG,83250,,83250,");
}

} // namespace
} // namespace velox::test
