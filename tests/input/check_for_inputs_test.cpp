/*
 * Drives CheckForInputs through whole frames of a small race scene and checks whether a key or pad
 * press clicks the selected button, opens or closes the pause page, or does nothing. MenuWorld
 * builds the scene, queues the input and exposes the results as click counts, the countdown's
 * pause flag and the current page. The checker works from its own copy of the stored bindings, so
 * a changed preference counts once updateInputs has run or the pause page has opened. The
 * selection in the event system decides much of the outcome, so tests set it before they press.
 * The last test builds a bare world instead, without an event system.
 */
#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "frontend/audio_manager.h"
#include "frontend/menu_manager.h"
#include "frontend/toggle_sound_manager.h"
#include "input/check_for_inputs.h"
#include "input/default_bindings.h"
#include "race/countdown.h"
#include "race/pause_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace velox::test {
namespace {

/// A race page stack: page 0 the pause page (resume button, "btn_Sound"), page 5 the
/// race with an ordinary button, a pause button and a "Mute" toggle; the results and
/// score-entry panels; the pause manager with a countdown to show whether the race is
/// paused; one pad connected; the default bindings stored.
struct MenuWorld {
    // Builds from the ground up: services, stored default bindings, event system, menu and
    // buttons, and then the checker with its references. The defaults must be in the store before
    // the first frame runs, because the checker copies them instead of reading the store on each
    // press.
    MenuWorld() {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        WriteBuiltInDefaultBindings(*prefs);

        Object& gm = world.create("Game_Manager");
        countdown = &gm.addComponent<Countdown>();
        world.create("PauseManager").addComponent<PauseManager>();
        Object& events = world.create("EventSystem");
        eventSystem = &events.addComponent<EventSystem>();
        inputModule = &events.addComponent<InputModule>();

        Object& canvas = world.create("Canvas_MainMenu");
        canvas.addComponent<RectTransform>();
        menu = &canvas.addComponent<Menu_Manager>();
        // The index in List_GroupCanvas is the page number, so six pages are needed for the race
        // to sit at 5. Pages 1 to 4 stay empty, and only page 5 starts active.
        for (int i = 0; i < 6; ++i) {
            Object& page = world.create("Page_" + std::to_string(i), &canvas.transform());
            page.addComponent<RectTransform>();
            menu->List_GroupCanvas.push_back(&page.addComponent<CanvasGroup>());
            page.setActive(i == 5);
        }
        resume = &button("Btn_Resume", 0);
        // Stands in for the game's resume action. PauseGame works as a switch, so calling it while
        // paused lifts the pause. Clearing the selection matters too: with an ordinary button
        // still selected, the next P would be ignored. The lambda keeps this, so a MenuWorld must
        // not be copied or moved.
        resume->addClickListener([this] {
            ++resumed;
            world.scene().find("PauseManager")->getComponent<PauseManager>()->PauseGame();
            menu->GoToOtherPageWithHisNumber(5);
            checker->ClearSelection();
        });
        button("btn_Sound", 0);
        ordinary = &button("Btn_Ok", 5);
        ordinary->addClickListener([this] { ++clicks; });
        pauseButton = &button("Btn_Pause", 5);
        // The tag is what sets this button apart from Btn_Ok: P pauses while this one is selected,
        // but does nothing while Btn_Ok is.
        pauseButton->object().setTag("btn_Pause");
        remapRow = &button("Btn_Remap", 5);
        remapRow->object().setTag("btnRemapInput");
        // Shares the counter with Btn_Ok, so a click that wrongly reached the remapping row would
        // show up as clicks being 1 instead of 0.
        remapRow->addClickListener([this] { ++clicks; });

        Object& audio = world.create("AudioManager");
        audioManager = &audio.addComponent<AudioManager>();
        Object& mute = world.create("Mute", &page(5).transform());
        mute.addComponent<RectTransform>();
        muteToggle = &mute.addComponent<Toggle>();
        auto& flip = mute.addComponent<ToggleSoundManager>();
        flip.audioListener = audioManager;
        flip.toggle = muteToggle;

        // Both panels start hidden because the checker refuses to pause while either is showing.
        // The cases switch one on to test that.
        results = &world.create("Page_Results");
        results->setActive(false);
        scoreEntry = &world.create("Page_NameEntry");
        scoreEntry->setActive(false);

        Object& o = world.create("Check_GamepadInputs");
        checker = &o.addComponent<CheckForInputs>();
        checker->obj_Result = results;
        checker->obj_SaveYourScore = scoreEntry;
        checker->btn_Resume = resume;

        pad = input->newVirtualPadId();
        input->queuePadConnected(pad, "Test pad");
        // One frame lets the components start and the queued pad connection arrive, so tests begin
        // with a pad that is already there.
        world.stepFrames(1);
    }
    Object& page(int i) { return menu->List_GroupCanvas[static_cast<std::size_t>(i)]->object(); }
    Button& button(const std::string& name, int onPage) {
        Object& o = world.create(name, &page(onPage).transform());
        o.addComponent<RectTransform>();
        return o.addComponent<Button>();
    }
    /// One frame with `code` going down, then its release.
    void press(KeyCode code) {
        // Down and up go into separate frames, so the checker sees the key go down in one and the
        // release cannot cancel it within the same frame.
        input->queueKey(code, true);
        world.stepFrames(1);
        input->queueKey(code, false);
        world.stepFrames(1);
    }
    // A device of 0 means the first pad, so a second pad has to be passed by the id that
    // connectSecondPad returns.
    void padPress(int button, int device = 0) {
        input->queuePadButton(device ? device : pad, button, true);
        world.stepFrames(1);
        input->queuePadButton(device ? device : pad, button, false);
        world.stepFrames(1);
    }
    int connectSecondPad() {
        const int id = input->newVirtualPadId();
        input->queuePadConnected(id, "Second pad");
        world.stepFrames(1);
        return id;
    }
    bool paused() const { return countdown->b_Pause; }
    Object* selected() const { return eventSystem->selected(); }

    // Declared first, so it exists before the constructor body uses it. The pointers below own
    // nothing; they refer to services and components reached through this world and are good only
    // as long as it lives.
    TestWorld world;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
    Countdown* countdown = nullptr;
    EventSystem* eventSystem = nullptr;
    InputModule* inputModule = nullptr;
    Menu_Manager* menu = nullptr;
    Button* resume = nullptr;
    Button* ordinary = nullptr;
    Button* pauseButton = nullptr;
    Button* remapRow = nullptr;
    AudioManager* audioManager = nullptr;
    Toggle* muteToggle = nullptr;
    Object* results = nullptr;
    Object* scoreEntry = nullptr;
    CheckForInputs* checker = nullptr;
    int pad = 0;
    int clicks = 0;
    int resumed = 0;
};

// Each row runs in a fresh MenuWorld: setUp changes the selection, bindings or panels, act
// presses, and then both the clicks and the pause state are compared. A row that expects a click
// therefore also proves that the press did not pause.
TEST(CheckForInputs, PressesAndPausesByThePlayersBindings) {
    struct Case {
        const char* what;
        std::function<void(MenuWorld&)> setUp;
        std::function<void(MenuWorld&)> act;
        int clicks;
        bool paused;
    };
    // Takes a pointer to a member because the table is built before a MenuWorld exists. The button
    // is looked up later, in the world that the loop creates for the row.
    auto select = [](Button* MenuWorld::*b) {
        return [b](MenuWorld& w) { w.eventSystem->setSelected(&(w.*b)->object()); };
    };
    auto nothing = [](MenuWorld&) {};
    // With the default bindings pad button 16 validates and 9 pauses. "JoystickButton16", without
    // a pad number, is expected not to match a press of button 16 on pad 1, so that row counts 0
    // clicks. The Return row expects exactly 1: the event system submits, and the checker must not
    // add a click of its own.
    const Case cases[] = {
        {"pad 1 Validate on an ordinary button", select(&MenuWorld::ordinary), [](MenuWorld& w) { w.padPress(16); }, 1, false},
        {"pad 2 Validate", select(&MenuWorld::ordinary), [](MenuWorld& w) { w.padPress(16, w.connectSecondPad()); }, 1, false},
        {"Validate bound to any pad's button", [](MenuWorld& w) { w.prefs->setString("PP_1_Pad_Validate", "JoystickButton16"); w.checker->updateInputs(); w.eventSystem->setSelected(&w.ordinary->object()); },
         [](MenuWorld& w) { w.padPress(16); }, 0, false},
        {"another pad button", select(&MenuWorld::ordinary), [](MenuWorld& w) { w.padPress(17); }, 0, false},
        {"Validate on a remapping row", select(&MenuWorld::remapRow), [](MenuWorld& w) { w.padPress(16); }, 0, false},
        {"the keyboard's Return is the event system's own", select(&MenuWorld::ordinary),
         [](MenuWorld& w) { w.press(Key::Return); }, 1, false},
        {"P on an ordinary button", select(&MenuWorld::ordinary), [](MenuWorld& w) { w.press(Key::P); }, 0, false},
        {"P with nothing selected", nothing, [](MenuWorld& w) { w.press(Key::P); }, 0, true},
        {"P on the pause button", select(&MenuWorld::pauseButton), [](MenuWorld& w) { w.press(Key::P); }, 0, true},
        {"pad Start with nothing selected", nothing, [](MenuWorld& w) { w.padPress(9); }, 0, true},
        {"pad 2 Start", nothing, [](MenuWorld& w) { w.padPress(9, w.connectSecondPad()); }, 0, true},
        {"pad Start over the results board", [](MenuWorld& w) { w.results->setActive(true); },
         [](MenuWorld& w) { w.padPress(9); }, 0, false},
        {"P over the score entry", [](MenuWorld& w) { w.scoreEntry->setActive(true); },
         [](MenuWorld& w) { w.press(Key::P); }, 0, false},
        {"P with only one panel assigned", [](MenuWorld& w) { w.checker->obj_SaveYourScore = nullptr; },
         [](MenuWorld& w) { w.press(Key::P); }, 0, false},
        {"a rebound pad Pause", [](MenuWorld& w) { w.prefs->setString("PP_1_Pad_Pause", "Joystick1Button8"); w.checker->updateInputs(); },
         [](MenuWorld& w) { w.padPress(8); }, 0, true},
        {"an empty pad Pause binding", [](MenuWorld& w) { w.prefs->setString("PP_1_Pad_Pause", ""); w.checker->updateInputs(); },
         [](MenuWorld& w) { w.padPress(9); }, 0, false},
        {"Escape with nothing selected", nothing, [](MenuWorld& w) { w.press(Key::Escape); }, 0, true},
        {"Escape over the results board", [](MenuWorld& w) { w.results->setActive(true); },
         [](MenuWorld& w) { w.press(Key::Escape); }, 0, false},
    };
    for (const Case& c : cases) {
        MenuWorld w;
        c.setUp(w);
        c.act(w);
        EXPECT_EQ(w.clicks, c.clicks) << c.what;
        EXPECT_EQ(w.paused(), c.paused) << c.what;
        // Pause flag and page have to move together: page 0 when paused, page 5 otherwise.
        EXPECT_EQ(w.menu->CurrentPage, c.paused ? 0 : 5) << c.what;
        if (c.paused) {
            EXPECT_EQ(w.selected(), w.world.scene().find("btn_Sound")) << c.what;
        }
    }
}

TEST(CheckForInputs, OpeningThePauseMenuSelectsTheSoundButtonAndTheKeysStopPausing) {
    MenuWorld w;
    // Any name other than "Submit" would do here. It makes the reset visible when the pause page
    // opens, as the check below expects "Submit" again.
    w.inputModule->setSubmitInputName("Joystick1Button16");
    // Written without calling updateInputs, so the checker can know the new value only by
    // reloading its bindings when the page opens.
    w.prefs->setString("PP_2_Pad_Validate", "Joystick2Button0");
    w.press(Key::P);
    ASSERT_TRUE(w.paused());
    EXPECT_EQ(w.checker->inputValidateJoystick2, "Joystick2Button0") << "bindings reloaded on opening";
    EXPECT_EQ(w.inputModule->submitInput(), "Submit");
    // The sound button is an ordinary button: P and Start no longer pause or resume.
    w.press(Key::P);
    // Button 9 is the pad's Pause binding. With the sound button selected it must neither resume
    // the race nor click anything.
    w.padPress(9);
    EXPECT_TRUE(w.paused());
    EXPECT_EQ(w.menu->CurrentPage, 0);
    // Pad Validate on the resume button resumes, once.
    w.eventSystem->setSelected(&w.resume->object());
    // The count of 1 shows that the press reached the listener once. A second click would call
    // PauseGame again and leave the race paused.
    w.padPress(16);
    EXPECT_EQ(w.resumed, 1);
    EXPECT_FALSE(w.paused());
    EXPECT_EQ(w.menu->CurrentPage, 5);
    EXPECT_TRUE(w.eventSystem->sendNavigationEvents);
    // Nothing is selected any more, so P pauses again.
    w.press(Key::P);
    EXPECT_TRUE(w.paused());
}

TEST(CheckForInputs, APressThatValidatesEndsTheFrame) {
    // Validate and Pause on one button: pressing it on the resume button resumes, and
    // the same press does not pause again.
    MenuWorld w;
    // Button 9 is already the default Pause, so now it has both jobs. The new binding is picked up
    // when P opens the pause page.
    w.prefs->setString("PP_1_Pad_Validate", "Joystick1Button9");
    w.press(Key::P);
    ASSERT_TRUE(w.paused());
    w.eventSystem->setSelected(&w.resume->object());
    // The resume listener clears the selection during this press. If the checker went on to its
    // Pause test in the same frame, it would find nothing selected and button 9 down, and would
    // pause again.
    w.padPress(9);
    EXPECT_EQ(w.resumed, 1);
    EXPECT_FALSE(w.paused());
}

// Unlike P, Escape also works while the sound button is selected. It closes the page by way of the
// resume button, which is why resumed goes up to 1, and the third press shows that the cycle can
// start over.
TEST(CheckForInputs, EscapeOpensAndClosesThePausePage) {
    MenuWorld w;
    w.press(Key::Escape);
    EXPECT_TRUE(w.paused());
    EXPECT_EQ(w.menu->CurrentPage, 0);
    w.press(Key::Escape);
    EXPECT_EQ(w.resumed, 1);
    EXPECT_FALSE(w.paused());
    EXPECT_EQ(w.menu->CurrentPage, 5);
    w.press(Key::Escape);
    EXPECT_TRUE(w.paused());
}

TEST(CheckForInputs, ValidateOnMuteFlipsTheSoundInsteadOfClicking) {
    MenuWorld w;
    ASSERT_TRUE(w.muteToggle->isOn) << "the audio manager switched it on at start";
    // The toggle has to be selected, since Validate acts on the selection. It carries no Button,
    // so the effect is read from isOn and from the stored volume.
    w.eventSystem->setSelected(&w.muteToggle->object());
    w.padPress(16);
    EXPECT_FALSE(w.muteToggle->isOn);
    // Muting writes 0 to the store and unmuting writes 0.5. Both values are exact as floats, so a
    // plain comparison is enough.
    EXPECT_EQ(w.prefs->getFloat(PrefKeys::GlobalVolume), 0.f);
    w.padPress(16);
    EXPECT_TRUE(w.muteToggle->isOn);
    EXPECT_EQ(w.prefs->getFloat(PrefKeys::GlobalVolume), 0.5f);
}

// MenuWorld cannot be used here because it creates an EventSystem. This world holds little more
// than the input service and the checker, and two frames have to pass without one before the log
// is searched for the warning.
TEST(CheckForInputs, WarnsWithoutAnEventSystem) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    world.engine.setService(std::make_unique<Input>(world.engine));
    world.create("Check_GamepadInputs").addComponent<CheckForInputs>();
    world.stepFrames(2);
    EXPECT_TRUE(world.logged("Velox Creator : You need an EventSystem gameObject on your scene"));
}

} // namespace
} // namespace velox::test
