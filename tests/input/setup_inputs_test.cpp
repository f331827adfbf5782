// The controls page: the working copy and the store, the two views, what starts a
// capture, the page's own buttons, the messages, and opening and leaving.
#include "input/controls_world.h"

#include "engine/input/pad_layout.h"
#include "engine/input/sdl_virtual_pad.h"
#include "input/check_for_inputs.h"
#include "input/default_bindings.h"

#include <functional>

namespace velox::test {
namespace {

// Drives the controls page frame by frame and compares the bindings in the store, the page's
// working copy and the text the player sees. Each test builds its own ControlsWorld, prepares pads
// or stored bindings where it needs them, and calls open(), which sets the page, setup and events
// pointers that the other helpers use. Input then arrives as queued key, pad or mouse events. Two
// tables run one test body over the ways to start a capture and the ways to interrupt one. shown()
// counts a name that is not in the scene as hidden.
bool shown(const ControlsWorld& w, const std::string& name) {
    const Object* o = w.object(name);
    return o && o->activeInHierarchy();
}

// Walks both players, both devices and every slot, so a single binding left out or written to the
// wrong player fails with its preference key in the message.
void expectAllDefaultsStored(const ControlsWorld& w) {
    for (int player = 1; player <= 2; ++player)
        for (bool pad : {false, true})
            for (int slot = 0; slot < PrefKeys::ActionCount; ++slot)
                EXPECT_EQ(w.stored(player, pad, slot), BuiltInDefaultBinding(player, pad, slot))
                    << PrefKeys::BindingBySlot(player, pad, slot);
}

TEST(ControlsPage, AFirstStartWritesTheDefaultsAndShowsBothPlayersTheirKeyboard) {
    ControlsWorld w;
    w.open();
    expectAllDefaultsStored(w);
    // Steering on a pad is one axis for both directions, so the left and right slots hold the same
    // binding.
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotLeft), "Joystick1Axis1");
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotRight), "Joystick1Axis1");
    EXPECT_EQ(w.label("Btn_Choose_Controller_J1"), "Keyboard");
    EXPECT_EQ(w.label("Btn_Choose_Controller_J2"), "Keyboard");
    EXPECT_EQ(w.label("Btn_Acceleration_J1"), "Up Arrow");
    EXPECT_EQ(w.label("Btn_Left_J2"), "S");
    EXPECT_EQ(w.label("Btn_Other_J1"), "-");
    for (const char* word : {"Validate", "Back", "Pause"})
        for (int p = 1; p <= 2; ++p) {
            const std::string row = std::string("Btn_") + word + "_J" + std::to_string(p);
            EXPECT_FALSE(shown(w, row)) << row << " is pad-only";
            EXPECT_FALSE(shown(w, std::string("Txt_") + word)) << "its title goes with it";
        }
    EXPECT_EQ(w.selectedName(), "Btn_Left_J1") << "the first row has the focus";
}

TEST(ControlsPage, StoredBindingsAreShownAndNotOverwritten) {
    ControlsWorld w;
    // The store is filled before open(): a complete set of defaults first, then one keyboard and
    // one pad binding changed, so that the page finds nothing to fill in and any overwriting would
    // show.
    WriteBuiltInDefaultBindings(*w.prefs);
    w.prefs->setString(PrefKeys::BindingBySlot(1, false, PrefKeys::SlotAcceleration), "W");
    w.prefs->setString(PrefKeys::BindingBySlot(2, true, PrefKeys::SlotRespawn), "Joystick2Button18");
    w.open();
    EXPECT_EQ(w.label("Btn_Acceleration_J1"), "W");
    // The working copy is indexed from 0, so entry 1 is player 2. It is read directly because
    // player 2 is in keyboard view and no label shows the pad binding.
    EXPECT_EQ(w.setup->ListOfInputs[1].Gamepad[PrefKeys::SlotRespawn], "Joystick2Button18");
    EXPECT_EQ(w.stored(1, false, PrefKeys::SlotAcceleration), "W");
}

// The number of pads decides who may switch: one is enough for player 1, while player 2 needs a
// second. Switching back must also hide the pad-only rows and bring the keyboard names back.
TEST(ControlsPage, PadViewShowsThePadOnlyRowsWhileEnoughPadsAreConnected) {
    ControlsWorld w;
    w.connectPad();
    w.open();
    w.toggleDevice(1);
    EXPECT_EQ(w.label("Btn_Choose_Controller_J1"), "Gamepad");
    const std::pair<const char*, const char*> rows[] = {
        {"Btn_Left_J1", "Left stick X"}, {"Btn_Acceleration_J1", "Right trigger"}, {"Btn_Break_J1", "Left trigger"},
        {"Btn_Respawn_J1", "Y / Triangle"}, {"Btn_Validate_J1", "A / Cross"}, {"Btn_Back_J1", "B / Circle"},
        {"Btn_Pause_J1", "Start"}};
    for (const auto& [row, text] : rows) {
        EXPECT_TRUE(shown(w, row)) << row;
        EXPECT_EQ(w.label(row), text) << row;
    }
    EXPECT_FALSE(shown(w, "Btn_Validate_J2")) << "player 2 stays in keyboard view";

    w.toggleDevice(2); // one pad: player 2 cannot switch
    EXPECT_EQ(w.label("Btn_Choose_Controller_J2"), "Keyboard");
    EXPECT_EQ(w.setup->s_ControllerTypeP2, "Keyboard");

    w.toggleDevice(1);
    EXPECT_EQ(w.label("Btn_Choose_Controller_J1"), "Keyboard");
    EXPECT_FALSE(shown(w, "Btn_Validate_J1"));
    EXPECT_EQ(w.label("Btn_Left_J1"), "Left Arrow");
}

TEST(ControlsPage, WithoutPadsNeitherPlayerCanSwitch) {
    ControlsWorld w;
    w.open();
    w.toggleDevice(1);
    EXPECT_EQ(w.label("Btn_Choose_Controller_J1"), "Keyboard");
    EXPECT_FALSE(shown(w, "Btn_Pause_J1"));
}

// What starts a capture on the selected row: Return or a click in either view, a pad
// button only in pad view, and nothing while the page's triggers are off.
struct TriggerCase {
    // Also becomes the test's name through CaseName, so the letters and digits of each description
    // must differ from those of the others.
    const char* what;
    // Puts player 1 in pad view before the press; player 2 stays in keyboard view in every case.
    bool padView;
    const char* row;
    // Receives the id of the connected pad, which the keyboard and mouse cases ignore.
    std::function<void(ControlsWorld&, int pad)> press;
    bool starts;
};
// GoogleTest finds this by argument-dependent lookup and prints the description instead of the raw
// bytes of the case.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.what; }


const TriggerCase kTriggers[] = {
    {"Return, keyboard view", false, "Btn_Break_J1", [](ControlsWorld& w, int) { w.tap(Key::Return); }, true},
    {"a click, keyboard view", false, "Btn_Break_J1", [](ControlsWorld& w, int) { w.click("Btn_Break_J1"); }, true},
    {"a pad button, keyboard view", false, "Btn_Break_J1", [](ControlsWorld& w, int pad) { w.padButton(pad, PadButton::South); }, false},
    {"a letter, keyboard view", false, "Btn_Break_J1", [](ControlsWorld& w, int) { w.tap(keyCodeFromName("K")); }, false},
    {"Return, pad view", true, "Btn_Break_J1", [](ControlsWorld& w, int) { w.tap(Key::Return); }, true},
    {"a pad button, pad view", true, "Btn_Break_J1", [](ControlsWorld& w, int pad) { w.padButton(pad, PadButton::South); }, true},
    {"a click, pad view", true, "Btn_Break_J1", [](ControlsWorld& w, int) { w.click("Btn_Break_J1"); }, true},
    {"a letter, pad view", true, "Btn_Break_J1", [](ControlsWorld& w, int) { w.tap(keyCodeFromName("K")); }, false},
    {"a pad button on player 2's row in player 1's pad view", true, "Btn_Break_J2",
     [](ControlsWorld& w, int pad) { w.padButton(pad, PadButton::South); }, false},
    {"Return with the triggers off", false, "Btn_Break_J1",
     [](ControlsWorld& w, int) {
         // Switched off inside the press, after the page has opened and the row is selected,
         // because the setup before it is the same for all cases.
         w.setup->EnableDisabled_SetupInput(false);
         w.tap(Key::Return);
     },
     false},
};

class CaptureTrigger : public ::testing::TestWithParam<TriggerCase> {};

// The order of the setup matters. The pad is connected before the view is switched, since
// switching needs one, and the row is selected afterwards because toggleDevice() moves the
// selection to the device button.
TEST_P(CaptureTrigger, StartsOnlyOnTheRightPress) {
    const TriggerCase& c = GetParam();
    ControlsWorld w;
    const int pad = w.connectPad();
    w.open();
    if (c.padView) w.toggleDevice(1);
    w.select(c.row);
    c.press(w, pad);
    // A tap lasts two frames, down and up, so this also checks that releasing the key or button
    // that started the capture does not end it.
    EXPECT_EQ(w.setup->b_WaitForInputs, c.starts);
    // Compared in both directions: a row that starts must show the prompt, and one that does not
    // must keep its binding text.
    EXPECT_EQ(w.label(c.row) == "press key", c.starts) << w.label(c.row);
    if (c.starts) {
        EXPECT_EQ(w.setup->s_currentButtonToModify, c.row);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "Return, pad view"
// becomes "Returnpadview".
INSTANTIATE_TEST_SUITE_P(Presses, CaptureTrigger, ::testing::ValuesIn(kTriggers), [](const auto& info) { return CaseName(info.param.what); });

// The selection starts on another player's row, so the capture can reach Btn_Respawn_J2 only by
// following the click rather than the old selection.
TEST(ControlsPage, ClickingAnotherRowCapturesTheRowClicked) {
    ControlsWorld w;
    w.open();
    w.select("Btn_Left_J1");
    w.click("Btn_Respawn_J2");
    EXPECT_TRUE(w.setup->b_WaitForInputs);
    EXPECT_EQ(w.setup->s_currentButtonToModify, "Btn_Respawn_J2");
    EXPECT_EQ(w.label("Btn_Respawn_J2"), "press key");
    EXPECT_EQ(w.label("Btn_Left_J1"), "Left Arrow");
}

// Player 1 is still in keyboard view here, where a pad button starts no capture on a binding row,
// yet the same button must work the device and default buttons.
TEST(ControlsPage, PadButtonsPressThePagesOwnButtons) {
    ControlsWorld w;
    const int pad = w.connectPad();
    w.open();
    w.select("Btn_Choose_Controller_J1");
    w.padButton(pad, PadButton::South);
    EXPECT_EQ(w.label("Btn_Choose_Controller_J1"), "Gamepad");
    EXPECT_TRUE(shown(w, "Btn_Pause_J1"));
    EXPECT_TRUE(w.events->sendNavigationEvents);

    // One binding is changed in the store and loaded into the page first; otherwise the checks
    // below would pass even if the default button did nothing.
    w.prefs->setString(PrefKeys::BindingBySlot(1, true, PrefKeys::SlotPause), "Joystick1Button8");
    w.setup->LoadInputsValues();
    w.select("Btn_DefaultValue");
    w.padButton(pad, PadButton::South);
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotPause), "Joystick1Button9");
    EXPECT_EQ(w.label("Btn_Pause_J1"), "Start");
}

// Two pads are connected because player 2 cannot switch with one. Only player 2 switches, so the
// restored labels must come from a different device for each player.
TEST(ControlsPage, RestoringTheDefaultsShowsEachPlayerInTheirOwnView) {
    ControlsWorld w;
    w.connectPad();
    w.connectPad();
    w.open();
    w.toggleDevice(2);
    w.select("Btn_Acceleration_J1");
    w.tap(Key::Return);
    w.tap(keyCodeFromName("W"));
    // Makes sure the rebinding reached the store, as there would be nothing to restore without it.
    ASSERT_EQ(w.stored(1, false, PrefKeys::SlotAcceleration), "W");

    w.select("Btn_DefaultValue");
    w.tap(Key::Return);
    expectAllDefaultsStored(w);
    EXPECT_EQ(w.label("Btn_Acceleration_J1"), "Up Arrow") << "player 1 in keyboard view";
    EXPECT_EQ(w.label("Btn_Acceleration_J2"), "Right trigger") << "player 2 in pad view";
    EXPECT_EQ(w.label("Btn_Pause_J2"), "Start");
    EXPECT_TRUE(shown(w, "Btn_Pause_J2"));
    EXPECT_FALSE(shown(w, "Btn_Pause_J1"));
}

TEST(ControlsPage, ANewMessageCancelsTheClearingOfTheOlderOne) {
    ControlsWorld w;
    w.open();
    w.select("Btn_Acceleration_J1");
    w.tap(Key::Return);
    // Bindings are compared across players, so a key that belongs to the other one is refused with
    // a message on the line of the player who is rebinding.
    w.tap(keyCodeFromName("S")); // player 2's left
    ASSERT_EQ(w.info(1), "Key is already used");
    // One second is less than the two a message stays, so the first clearing is still pending when
    // the second message appears.
    w.world.runFor(1.0);
    w.select("Btn_Acceleration_J2");
    w.tap(Key::Return);
    w.tap(Key::UpArrow); // player 1's accelerate
    ASSERT_EQ(w.info(2), "Key is already used");
    // More than 3.5 seconds have now passed since the first message and about 2.5 since the
    // second, so both would be gone if each had kept its own clearing.
    w.world.runFor(2.5);
    EXPECT_EQ(w.info(2), "") << "the newer message goes after two seconds";
    EXPECT_EQ(w.info(1), "Key is already used") << "the older one's clearing was cancelled";

    // Stopping also empties the message lines, including the one whose clearing had been
    // cancelled.
    w.setup->StopAllCoroutine();
    EXPECT_EQ(w.info(1), "");
}

// Leaving or reopening the page in the middle of a capture must not leave it waiting:
// the flag is cleared, navigation works again and the row shows its binding.
struct InterruptCase {
    const char* what;
    bool padView;
    // Runs while the capture on player 1's respawn row is waiting for a key.
    std::function<void(ControlsWorld&)> interrupt;
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.what; }


// Covers a direct stop in either view, the page's own opening and leaving, and a plain
// deactivation of the page object, which calls none of the page's methods itself.
const InterruptCase kInterrupts[] = {
    {"StopAllCoroutine, keyboard view", false, [](ControlsWorld& w) { w.setup->StopAllCoroutine(); }},
    {"StopAllCoroutine, pad view", true, [](ControlsWorld& w) { w.setup->StopAllCoroutine(); }},
    {"reopening", true, [](ControlsWorld& w) { w.setup->InitWhenButtonInputsIsPressed(); }},
    {"the Back button", false, [](ControlsWorld& w) { w.page->Leave(); }},
    {"the page hidden by another page", true, [](ControlsWorld& w) { w.object(ControlsWorld::kPage)->setActive(false); }},
};

class InterruptedCapture : public ::testing::TestWithParam<InterruptCase> {};

// Starts a capture, interrupts it, checks that nothing is left waiting, then opens the page again
// and completes a second capture on the same row.
TEST_P(InterruptedCapture, EndsCleanlyAndTheNextCaptureWorks) {
    const InterruptCase& c = GetParam();
    ControlsWorld w;
    w.connectPad();
    w.open();
    if (c.padView) w.toggleDevice(1);
    w.select("Btn_Respawn_J1");
    w.tap(Key::Return);
    ASSERT_TRUE(w.setup->b_WaitForInputs);

    c.interrupt(w);
    w.step();
    EXPECT_FALSE(w.setup->b_WaitForInputs);
    EXPECT_TRUE(w.events->sendNavigationEvents);
    // Only the prompt is ruled out, because the binding text differs between the keyboard and the
    // pad cases.
    EXPECT_NE(w.label("Btn_Respawn_J1"), "press key");

    // Called in every case, even where the page is still showing. Opening returns player 1 to
    // keyboard view, so R lands in the keyboard slot for the pad cases too.
    w.page->Open();
    w.step();
    w.select("Btn_Respawn_J1");
    w.tap(Key::Return);
    w.tap(keyCodeFromName("R"));
    EXPECT_EQ(w.stored(1, false, PrefKeys::SlotRespawn), "R") << "the page captures again (keyboard view after opening)";
}

INSTANTIATE_TEST_SUITE_P(Ways, InterruptedCapture, ::testing::ValuesIn(kInterrupts), [](const auto& info) { return CaseName(info.param.what); });

// Leaving hands the focus to the opener, which is why a plain Return can bring the page back. The
// pad's Back button then works although player 1 is in keyboard view.
TEST(ControlsPage, EscapeOrAPadBackButtonLeavesWhenNothingIsBeingCaptured) {
    ControlsWorld w;
    const int pad = w.connectPad();
    w.open();
    w.tap(Key::Escape);
    EXPECT_FALSE(shown(w, ControlsWorld::kPage));
    EXPECT_TRUE(shown(w, "Btn_Open"));
    EXPECT_EQ(w.selectedName(), "Btn_Open");
    EXPECT_FALSE(w.setup->b_Enabled);

    w.tap(Key::Return); // the opener
    ASSERT_TRUE(shown(w, ControlsWorld::kPage));
    w.padButton(pad, PadButton::East); // player 1's pad Back
    EXPECT_FALSE(shown(w, ControlsWorld::kPage));
}

// The same key that leaves an idle page belongs to the capture while one is waiting, so a single
// press must not do both.
TEST(ControlsPage, EscapeDuringACaptureCancelsItAndStaysOnThePage) {
    ControlsWorld w;
    w.open();
    w.select("Btn_Left_J1");
    w.tap(Key::Return);
    w.tap(Key::Escape);
    EXPECT_TRUE(shown(w, ControlsWorld::kPage));
    EXPECT_EQ(w.info(1), "Input canceled");
}

TEST(ControlsPage, MenuNavigationListensToANewPadValidateButtonAtOnce) {
    ControlsWorld w;
    WriteBuiltInDefaultBindings(*w.prefs);
    const int pad = w.connectPad();
    w.open();
    // A separate object handles pad navigation and holds its own copy of the validate button,
    // which has to change together with the stored binding.
    auto* navigation = w.object("Check_GamepadInputs")->getComponent<CheckForInputs>();
    ASSERT_EQ(navigation->inputValidateJoystick1, "Joystick1Button16");
    w.toggleDevice(1);
    w.select("Btn_Validate_J1");
    w.tap(Key::Return);
    w.padButton(pad, PadButton::West);
    EXPECT_EQ(navigation->inputValidateJoystick1, "Joystick1Button18");

    w.select("Btn_Back");
    w.padButton(pad, PadButton::West); // the new Validate presses BACK
    EXPECT_FALSE(shown(w, ControlsWorld::kPage));
}

// Uses a virtual device that goes through SDL instead of the scripted pads. The capture starts on
// the right row, and the left one must follow because both directions share an axis.
TEST(ControlsPage, AControllerPluggedInThroughSdlRebindsBothSteeringSlotsWithItsStick) {
    ControlsWorld w;
    ASSERT_TRUE(w.input->startSdl());
    std::string error;
    auto pad = SdlVirtualPad::attach(&error);
    // Some machines cannot create virtual devices; the test is then skipped with the reason rather
    // than failed.
    if (!pad) GTEST_SKIP() << "no virtual pads here: " << error;
    // Gives the engine frames to notice the new device before the page opens and the view is
    // switched.
    w.step(2);
    w.open();
    w.toggleDevice(1);
    w.select("Btn_Right_J1");
    w.tap(Key::Return);
    // The lowest value of SDL's signed 16-bit range, a full push in the negative direction. SDL
    // counts axes from 0 and the binding names from 1, so axis 3 is stored as "Joystick1Axis4",
    // without the direction.
    pad->setAxis(3 /* SDL right stick y */, -32768);
    w.step(2);
    pad->setAxis(3, 0);
    w.step(2);
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotLeft), "Joystick1Axis4");
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotRight), "Joystick1Axis4");
    EXPECT_EQ(w.label("Btn_Left_J1"), "Right stick Y");
}

} // namespace
} // namespace velox::test
