// Pads plugged in and pulled out a hundred times while the controls page waits for a
// new binding, through SDL's virtual controllers. A capture that listens to the keyboard
// or to a pad that stays goes on waiting and then takes the player's answer; a capture
// whose own pad goes ends at once, cleanly, and the page captures again afterwards.
// Nothing a departed pad held stays held.
#include "input/controls_world.h"

#include "engine/input/pad_layout.h"
#include "engine/input/sdl_virtual_pad.h"
#include "input/default_bindings.h"

#include <functional>
#include <memory>

namespace velox::test {
namespace {

constexpr int kPlugs = 100;
// SDL's controller order (no SDL header here).
enum SdlPadButton { SdlA = 0, SdlX = 2 };
enum SdlPadAxis { SdlLeftX = 0, SdlRightY = 3, SdlTriggerLeft = 4 };

struct HotPlugWorld : ControlsWorld {
    /// Plugs a virtual controller in and lets the page see it.
    std::unique_ptr<SdlVirtualPad> plug() {
        std::string error;
        auto pad = SdlVirtualPad::attach(&error);
        EXPECT_TRUE(pad) << error;
        step(2);
        return pad;
    }
    void unplug(std::unique_ptr<SdlVirtualPad>& pad) {
        pad.reset();
        step(2);
    }
    /// A button of the pad goes down, then up.
    void press(SdlVirtualPad& pad, int sdlButton) {
        pad.setButton(sdlButton, true);
        step(2);
        pad.setButton(sdlButton, false);
        step(2);
    }
    /// Starts SDL's pads; false (with SDL's reason) where it cannot make virtual ones.
    bool startSdlPads(std::string& why) {
        if (!input->startSdl()) {
            why = "SDL's pads cannot start here";
            return false;
        }
        if (!SdlVirtualPad::attach(&why)) return false;
        step(2);
        return true;
    }
    /// Plugs in player 1's pad and opens the page in player 1's pad view; returns the pad.
    std::unique_ptr<SdlVirtualPad> openInPadView() {
        auto own = plug();
        open();
        toggleDevice(1);
        return own;
    }
    /// The same, and a capture started on the row.
    std::unique_ptr<SdlVirtualPad> padCapture(const char* row) {
        auto own = openInPadView();
        select(row);
        tap(Key::Return);
        return own;
    }
    /// The page waits for a binding on the row, which shows it.
    bool waiting(const char* row) const { return setup->b_WaitForInputs && label(row) == SetupInputs::kPressKey; }
    /// Nothing is held any more: no key, no pad button, no pad axis away from rest.
    bool nothingHeld() const {
        if (setup->FindTheKeyCode() != Key::None) return false;
        for (const PadState& pad : input->pads())
            for (float a : pad.axes)
                if (a != 0.f) return false;
        return true;
    }
};

struct HotPlugCase {
    const char* what;
    /// Called once before the plugs: opens the page and starts the capture; returns the
    /// pad that stays connected throughout, if any.
    std::function<std::unique_ptr<SdlVirtualPad>(HotPlugWorld&)> start;
    /// One plug and unplug, with whatever the pad holds as it goes.
    std::function<void(HotPlugWorld&, int plug)> plugAndUnplug;
    /// The player's answer once the plugging is over, and what it stores.
    std::function<void(HotPlugWorld&, SdlVirtualPad* stays)> answer;
    bool pad;
    int slot;
    const char* stored;
    const char* row;
};
void PrintTo(const HotPlugCase& c, std::ostream* os) { *os << c.what; }

const HotPlugCase kCases[] = {
    {"a keyboard capture while pads come and go holding their sticks",
     [](HotPlugWorld& w) {
         w.open();
         w.select("Btn_Acceleration_J1");
         w.tap(Key::Return);
         return std::unique_ptr<SdlVirtualPad>();
     },
     [](HotPlugWorld& w, int i) {
         auto pad = w.plug();
         ASSERT_TRUE(pad);
         pad->setAxis(SdlLeftX, i % 2 ? 32767 : -32768);
         pad->setAxis(SdlTriggerLeft, -16000); // a quarter of its travel: a trigger is a button from half
         w.step(1 + i % 3);
         ASSERT_EQ(w.input->padCount(), 1);
         ASSERT_TRUE(w.waiting("Btn_Acceleration_J1")) << "a plugged-in pad is no answer to a keyboard capture";
         w.unplug(pad);
     },
     [](HotPlugWorld& w, SdlVirtualPad*) { w.tap(keyCodeFromName("W")); }, false, PrefKeys::SlotAcceleration, "W",
     "Btn_Acceleration_J1"},
    {"a capture on player 1's pad while a second pad comes and goes",
     [](HotPlugWorld& w) { return w.padCapture("Btn_Validate_J1"); },
     [](HotPlugWorld& w, int i) {
         auto other = w.plug();
         ASSERT_TRUE(other);
         other->setAxis(SdlLeftX, i % 2 ? 16000 : -16000); // resting off centre, never full travel
         w.step(1 + i % 3);
         ASSERT_EQ(w.input->padCount(), 2);
         ASSERT_TRUE(w.waiting("Btn_Validate_J1")) << "player 1's pad is still there";
         w.unplug(other);
         ASSERT_TRUE(w.waiting("Btn_Validate_J1"));
     },
     [](HotPlugWorld& w, SdlVirtualPad* own) { w.press(*own, SdlX); },
     true, PrefKeys::SlotValidate, "Joystick1Button18", "Btn_Validate_J1"},
    {"a stick capture on player 1's pad while a second pad comes and goes",
     [](HotPlugWorld& w) { return w.padCapture("Btn_Right_J1"); },
     [](HotPlugWorld& w, int) {
         auto other = w.plug();
         ASSERT_TRUE(other);
         ASSERT_TRUE(w.waiting("Btn_Right_J1"));
         w.unplug(other);
         ASSERT_TRUE(w.waiting("Btn_Right_J1"));
     },
     [](HotPlugWorld& w, SdlVirtualPad* own) {
         own->setAxis(SdlRightY, -32768);
         w.step(2);
         own->setAxis(SdlRightY, 0);
         w.step(2);
     },
     true, PrefKeys::SlotRight, "Joystick1Axis4", "Btn_Right_J1"},
};

class HotPlugDuringACapture : public ::testing::TestWithParam<HotPlugCase> {};

TEST_P(HotPlugDuringACapture, GoesOnWaitingAndTakesTheAnswerAfterwards) {
    const HotPlugCase& c = GetParam();
    HotPlugWorld w;
    if (std::string why; !w.startSdlPads(why)) GTEST_SKIP() << "no virtual pads here: " << why;
    std::unique_ptr<SdlVirtualPad> stays = c.start(w);
    ASSERT_TRUE(w.waiting(c.row));
    const std::string before = w.stored(1, c.pad, c.slot);

    for (int i = 0; i < kPlugs; ++i) {
        SCOPED_TRACE(::testing::Message() << "plug " << i);
        c.plugAndUnplug(w, i);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(w.stored(1, c.pad, c.slot), before) << "nothing was stored while the pads came and went";
    EXPECT_FALSE(w.events->sendNavigationEvents) << "the capture still holds the page";

    c.answer(w, stays.get());
    EXPECT_FALSE(w.setup->b_WaitForInputs);
    EXPECT_EQ(w.stored(1, c.pad, c.slot), c.stored);
    EXPECT_NE(w.label(c.row), SetupInputs::kPressKey);
    EXPECT_TRUE(w.events->sendNavigationEvents);
    EXPECT_EQ(w.info(1), "") << "no refusal on the way";
    stays.reset();
    w.step(2);
    EXPECT_TRUE(w.nothingHeld());
}

INSTANTIATE_TEST_SUITE_P(Ways, HotPlugDuringACapture, ::testing::ValuesIn(kCases), [](const auto& info) { return CaseName(info.param.what); });

// The pad a capture listens to goes while the button that started the capture is still
// held: the capture ends there, the row shows its binding again and says which pad it
// needs, the page is free; a hundred times, and then a capture from a new pad works.
// With a second pad connected, that pad moves up into the place of the one that went:
// it is not the pad the capture was listening to, and its buttons are not taken.
class PadGoneDuringACapture : public ::testing::TestWithParam<bool> {};

TEST_P(PadGoneDuringACapture, EndsItCleanlyEveryTimeAndTheNextOneWorks) {
    const bool secondPad = GetParam();
    HotPlugWorld w;
    if (std::string why; !w.startSdlPads(why)) GTEST_SKIP() << "no virtual pads here: " << why;
    auto pad = w.openInPadView();
    ASSERT_EQ(w.setup->s_ControllerType, SetupInputs::kGamepad);
    const std::string bound = w.label("Btn_Respawn_J1");
    const std::string stored = w.stored(1, true, PrefKeys::SlotRespawn);

    for (int i = 0; i < kPlugs; ++i) {
        SCOPED_TRACE(::testing::Message() << "plug " << i);
        if (!pad) pad = w.plug();
        ASSERT_TRUE(pad);
        std::unique_ptr<SdlVirtualPad> other = secondPad ? w.plug() : nullptr;
        w.select("Btn_Respawn_J1");
        pad->setButton(SdlA, true); // a pad button starts a capture in pad view
        w.step(2);
        ASSERT_TRUE(w.waiting("Btn_Respawn_J1"));
        w.unplug(pad);
        ASSERT_EQ(w.input->padCount(), secondPad ? 1 : 0);
        ASSERT_FALSE(w.setup->b_WaitForInputs) << "nothing left to wait for";
        ASSERT_EQ(w.label("Btn_Respawn_J1"), bound);
        ASSERT_EQ(w.info(1), "You need to use Joystick 1");
        ASSERT_TRUE(w.events->sendNavigationEvents);
        ASSERT_TRUE(w.nothingHeld()) << "the button went with its pad";
        if (other) {
            w.press(*other, SdlX); // now pad 1 of the list, but not the capture's pad
            ASSERT_EQ(w.stored(1, true, PrefKeys::SlotRespawn), stored);
            other.reset();
            w.step(2);
        }
    }
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotRespawn), stored);
    EXPECT_EQ(w.setup->s_ControllerType, SetupInputs::kGamepad) << "nothing switches the view back";

    // The page is free: the arrows move the selection, and a new pad's answer is taken.
    w.select("Btn_Respawn_J1");
    w.tap(Key::UpArrow);
    EXPECT_NE(w.selectedName(), "Btn_Respawn_J1") << "navigation works again";
    pad = w.plug();
    ASSERT_TRUE(pad);
    w.select("Btn_Respawn_J1");
    w.tap(Key::Return);
    ASSERT_TRUE(w.waiting("Btn_Respawn_J1"));
    w.press(*pad, SdlX);
    EXPECT_EQ(w.stored(1, true, PrefKeys::SlotRespawn), "Joystick1Button18");
    EXPECT_FALSE(w.setup->b_WaitForInputs);
}

INSTANTIATE_TEST_SUITE_P(Pads, PadGoneDuringACapture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("WithASecondPad") : std::string("Alone"); });

} // namespace
} // namespace velox::test
