// Capturing a new binding on the controls page: what each kind of input does to the
// store, the row's label and the players' message lines.
#include "input/controls_world.h"

#include "engine/input/pad_layout.h"
#include "input/default_bindings.h"

#include <functional>
#include <tuple>
#include <vector>

namespace velox::test {
namespace {

using PadIds = std::vector<int>;

// One binding that a case expects to differ from its default. The test matches it on player, pad
// and slot together, and compares value with the raw stored text, such as "Joystick1Axis3", not
// with the label the player sees.
struct Stored {
    int player;
    bool pad;
    int slot;
    std::string value;
};

// Filled by position, so a new field or a changed order touches the entries of the whole table.
// The input callback runs once the capture is waiting and has to step the frames it needs itself,
// because the test checks the result straight after it returns. An empty changed list is a strict
// claim: no binding of either player, on keyboard or pad, may have moved.
struct CaptureCase {
    const char* what;
    int pads;                 // virtual pads plugged in before the page opens
    bool padView1, padView2;  // the players' views when the capture starts
    const char* row;          // the row whose capture is started with Return
    std::function<void(ControlsWorld&, const PadIds&)> input;
    bool stillWaiting;
    std::vector<Stored> changed;                              // every other binding keeps its default
    std::vector<std::pair<const char*, const char*>> labels;  // row button → what its label shows
    int messagePlayer;                                        // 0: no message on either line
    const char* message;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside CaptureCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.what; }


void press(ControlsWorld& w, const PadIds&, KeyCode k) { w.tap(k); }

// Three outcomes appear here. A taken input ends the capture with a new label and no message, a
// refused one ends it with the old label and a reason, and an ignored one leaves the row on "press
// key". The click in pad view is a mix: it shows a message and the old label, yet the capture
// still waits.
const CaptureCase kCases[] = {
    // ---- keyboard view ----
    {"a key already bound to the same row", 0, false, false, "Btn_Left_J1",
     [](ControlsWorld& w, const PadIds& p) { press(w, p, Key::LeftArrow); }, false, {},
     {{"Btn_Left_J1", "Left Arrow"}}, 1, "Key is already used"},
    {"a key bound to the other player", 0, false, false, "Btn_Respawn_J1",
     [](ControlsWorld& w, const PadIds& p) { press(w, p, keyCodeFromName("S")); }, false, {},
     {{"Btn_Respawn_J1", "H"}}, 1, "Key is already used"},
    {"a pad button in keyboard view", 1, false, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) { w.padButton(p[0], PadButton::South); }, false, {},
     {{"Btn_Acceleration_J1", "Up Arrow"}}, 1, "Joystick button is not allowed"},
    {"a click on the row in keyboard view", 0, false, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds&) { w.click("Btn_Acceleration_J1"); }, false, {},
     {{"Btn_Acceleration_J1", "Up Arrow"}}, 1, "Mouse button is not allowed"},
    {"Escape in keyboard view", 0, false, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) { press(w, p, Key::Escape); }, false, {},
     {{"Btn_Acceleration_J1", "Up Arrow"}}, 1, "Input canceled"},
    {"a free key is taken", 0, false, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) { press(w, p, keyCodeFromName("W")); }, false,
     {{1, false, PrefKeys::SlotAcceleration, "W"}}, {{"Btn_Acceleration_J1", "W"}}, 0, ""},
    {"player 2's row writes player 2's key", 0, false, false, "Btn_Other_J2",
     [](ControlsWorld& w, const PadIds& p) { press(w, p, Key::Space); }, false,
     {{2, false, PrefKeys::SlotOther, "Space"}}, {{"Btn_Other_J2", "Space"}}, 0, ""},
    {"the Return that started it is not taken", 0, false, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds&) { w.step(5); }, true, {}, {{"Btn_Acceleration_J1", "press key"}}, 0, ""},

    // ---- pad view ----
    {"a full-travel axis on a steering row fills both steering slots", 1, true, false, "Btn_Left_J1",
     [](ControlsWorld& w, const PadIds& p) { w.padAxis(p[0], PadAxis::RightStickX, 1.f); }, false,
     {{1, true, PrefKeys::SlotLeft, "Joystick1Axis3"}, {1, true, PrefKeys::SlotRight, "Joystick1Axis3"}},
     {{"Btn_Left_J1", "Right stick X"}, {"Btn_Right_J1", "Right stick X"}}, 0, ""},
    {"a button on a steering row fills that row only", 1, true, false, "Btn_Right_J1",
     [](ControlsWorld& w, const PadIds& p) { w.padButton(p[0], PadButton::RightShoulder); }, false,
     {{1, true, PrefKeys::SlotRight, "Joystick1Button5"}},
     {{"Btn_Right_J1", "Right shoulder"}, {"Btn_Left_J1", "Left stick X"}}, 0, ""},
    {"an axis on a button-only row", 1, true, false, "Btn_Respawn_J1",
     [](ControlsWorld& w, const PadIds& p) { w.padAxis(p[0], PadAxis::RightStickX, -1.f); }, false, {},
     {{"Btn_Respawn_J1", "Y / Triangle"}}, 1, "You need to use a Joystick button"},
    {"an axis on the pause row", 1, true, false, "Btn_Pause_J1",
     [](ControlsWorld& w, const PadIds& p) { w.padAxis(p[0], PadAxis::LeftTrigger, 1.f); }, false, {},
     {{"Btn_Pause_J1", "Start"}}, 1, "You need to use a Joystick button"},
    {"a button on a button-only row", 1, true, false, "Btn_Validate_J1",
     [](ControlsWorld& w, const PadIds& p) { w.padButton(p[0], PadButton::West); }, false,
     {{1, true, PrefKeys::SlotValidate, "Joystick1Button18"}}, {{"Btn_Validate_J1", "X / Square"}}, 0, ""},
    {"player 1's pad on player 2's row", 2, false, true, "Btn_Break_J2",
     [](ControlsWorld& w, const PadIds& p) { w.padButton(p[0], PadButton::South); }, false, {},
     {{"Btn_Break_J2", "Left trigger"}}, 2, "You need to use Joystick 2"},
    {"player 2's own pad on player 2's row", 2, false, true, "Btn_Break_J2",
     [](ControlsWorld& w, const PadIds& p) { w.padButton(p[1], PadButton::LeftShoulder); }, false,
     {{2, true, PrefKeys::SlotBreak, "Joystick2Button4"}}, {{"Btn_Break_J2", "Left shoulder"}}, 0, ""},
    {"an axis at 0.99 is never taken", 1, true, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) {
         // Queued once with no return to rest, so the stick stays at 0.99 through the four frames.
         // The steering case above is taken at 1.f, which puts the limit above 0.99: a nearly full
         // push is no answer.
         w.input->queuePadAxis(p[0], PadAxis::LeftStickY, 0.99f);
         w.step(4);
     },
     true, {}, {{"Btn_Acceleration_J1", "press key"}}, 0, ""},
    {"a third pad's axes are never taken", 3, true, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) {
         // Full travel, so it is the pad that rules this out and not the amount. The next case
         // presses a button on the same pad, and that does end the capture with a message; the
         // axis is passed over in silence.
         w.input->queuePadAxis(p[2], PadAxis::RightStickX, 1.f);
         w.step(4);
     },
     true, {}, {{"Btn_Acceleration_J1", "press key"}}, 0, ""},
    {"a third pad's button is refused as the wrong pad", 3, true, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) { w.padButton(p[2], PadButton::South); }, false, {},
     {{"Btn_Acceleration_J1", "Right trigger"}}, 1, "You need to use Joystick 1"},
    {"Escape in pad view", 1, true, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) { press(w, p, Key::Escape); }, false, {},
     {{"Btn_Acceleration_J1", "Right trigger"}}, 1, "Input canceled"},
    {"a click in pad view goes on waiting", 1, true, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds&) { w.click("Btn_Acceleration_J1"); }, true, {},
     {{"Btn_Acceleration_J1", "Right trigger"}}, 1, "Mouse button is not allowed"},
    {"the capture's pad unplugged", 1, true, false, "Btn_Acceleration_J1",
     [](ControlsWorld& w, const PadIds& p) {
         // No button or axis is touched, so the disconnection alone has to end the capture and
         // bring the row's old label back.
         w.input->queuePadDisconnected(p[0]);
         w.step(3);
     },
     false, {}, {{"Btn_Acceleration_J1", "Right trigger"}}, 1, "You need to use Joystick 1"},
};

// Holds no state: each case builds its own ControlsWorld in the test body, so a binding stored by
// one cannot leak into the next.
class BindingCapture : public ::testing::TestWithParam<CaptureCase> {};

// Brings the page to a waiting capture, hands over to the case's input, then compares the full set
// of bindings and both message lines. Looking at the captured row alone would miss a write to the
// wrong player, device or slot.
TEST_P(BindingCapture, StoresOrRefusesAndShowsWhy) {
    const CaptureCase& c = GetParam();
    ControlsWorld w;
    PadIds pads;
    // The order of connection gives the joystick numbers the cases rely on: pads[0] is Joystick 1,
    // pads[1] is Joystick 2, and pads[2] belongs to neither player.
    for (int i = 0; i < c.pads; ++i) pads.push_back(w.connectPad());
    w.open();
    // This flips the view instead of setting it, so it is called at most once per player, starting
    // from the keyboard view.
    if (c.padView1) w.toggleDevice(1);
    if (c.padView2) w.toggleDevice(2);
    w.select(c.row);
    w.tap(Key::Return);
    // Fatal, because without a running capture the case's input would act on the page in some
    // other way and the checks below would say nothing about capturing.
    ASSERT_TRUE(w.setup->b_WaitForInputs) << "Return on a row starts its capture";
    ASSERT_EQ(w.label(c.row), "press key");

    c.input(w, pads);

    EXPECT_EQ(w.setup->b_WaitForInputs, c.stillWaiting);
    EXPECT_EQ(w.events->sendNavigationEvents, !c.stillWaiting) << "navigation is off exactly while waiting";
    for (int player = 1; player <= 2; ++player)
        for (bool pad : {false, true})
            for (int slot = 0; slot < PrefKeys::ActionCount; ++slot) {
                // Starts from the default and lets a matching entry replace it. For the
                // full-travel steering axis, player 1's pad slots SlotLeft and SlotRight expect
                // "Joystick1Axis3", while the other slots, player 2 and both keyboards keep their
                // defaults.
                std::string expected = BuiltInDefaultBinding(player, pad, slot);
                for (const Stored& s : c.changed)
                    if (s.player == player && s.pad == pad && s.slot == slot) expected = s.value;
                EXPECT_EQ(w.stored(player, pad, slot), expected) << PrefKeys::BindingBySlot(player, pad, slot);
                // ListOfInputs counts players from 0, hence the player - 1. The page's own copy
                // must agree with the store after a refusal as well as after a new binding.
                const auto& copy = w.setup->ListOfInputs[static_cast<std::size_t>(player - 1)];
                EXPECT_EQ((pad ? copy.Gamepad : copy.Desktop)[static_cast<std::size_t>(slot)], expected)
                    << "working copy of " << PrefKeys::BindingBySlot(player, pad, slot);
            }
    for (const auto& [row, text] : c.labels) EXPECT_EQ(w.label(row), text) << row;
    // Reading both lines catches a message shown to the wrong player. A messagePlayer of 0 equals
    // neither 1 nor 2, so both lines must then be empty.
    for (int player = 1; player <= 2; ++player)
        EXPECT_EQ(w.info(player), player == c.messagePlayer ? c.message : "") << "player " << player << "'s line";
}

// GoogleTest wants unique names of letters, digits and underscores, so the texts in what must
// still differ once CaseName has turned them into names.
INSTANTIATE_TEST_SUITE_P(Cases, BindingCapture, ::testing::ValuesIn(kCases), [](const auto& info) { return CaseName(info.param.what); });

// A real press lasts a few frames: the pad button or the click that starts a capture in
// pad view is still held when the capture begins to listen, and must not be its answer.
struct HeldStartCase {
    const char* what;
    // Queues the press or the release and steps no frame, which leaves it to the test how long the
    // press is held.
    std::function<void(ControlsWorld&, int pad, bool down)> hold;
    // What the acceleration row's pad slot holds at the end. Pad A is a valid answer and replaces
    // the binding; a click is refused, so the default "Joystick1Axis6" stays.
    std::string storedAfterASecondPress;
    const char* messageAfterASecondPress;
};

void PrintTo(const HeldStartCase& c, std::ostream* os) { *os << c.what; }

const HeldStartCase kHeldStarts[] = {
    {"pad A", [](ControlsWorld& w, int pad, bool down) { w.input->queuePadButton(pad, PadButton::South, down); },
     "Joystick1Button16", ""},
    {"a click",
     [](ControlsWorld& w, int, bool down) {
         // A mouse press carries a position, and it has to land on the row to start the capture.
         // The centre is looked up again on each call.
         w.input->queueMouseButton(0, down, shownCentre(*w.object("Btn_Acceleration_J1")));
     },
     "Joystick1Axis6", "Mouse button is not allowed"},
};

class HeldStart : public ::testing::TestWithParam<HeldStartCase> {};

TEST_P(HeldStart, ThePressThatStartsAPadCaptureIsNotItsAnswerWhileStillHeld) {
    const HeldStartCase& c = GetParam();
    ControlsWorld w;
    const int pad = w.connectPad();
    w.open();
    w.toggleDevice(1);
    // Pad A acts on the selected row, so the selection has to be in place before the press.
    w.select("Btn_Acceleration_J1");
    c.hold(w, pad, true);
    // Six frames with the press still down: long enough for the capture to start and then to see
    // the same press while it listens.
    w.step(6);
    EXPECT_TRUE(w.setup->b_WaitForInputs);
    EXPECT_EQ(w.label("Btn_Acceleration_J1"), "press key");
    EXPECT_EQ(w.info(1), "");
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotAcceleration), "Joystick1Axis6");

    // The release gets a frame of its own. Without it the second down would follow a button that
    // is already down, and would not count as a new press.
    c.hold(w, pad, false);
    w.step();
    c.hold(w, pad, true); // pressed again, on purpose
    w.step();
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotAcceleration), c.storedAfterASecondPress);
    EXPECT_EQ(w.info(1), c.messageAfterASecondPress);
}

INSTANTIATE_TEST_SUITE_P(Presses, HeldStart, ::testing::ValuesIn(kHeldStarts),
                         [](const auto& info) { return CaseName(info.param.what); });

} // namespace
} // namespace velox::test
