/*
 * Feeds an Input service made-up keyboard, mouse and pad events and checks what can be read back
 * once a frame has been stepped. Each test builds its own world, queues events, steps a frame and
 * then reads held, pressed, released, axis or pointer state. Pads are addressed in two ways:
 * events carry the device id given at connection, while readings use names and codes built from
 * the pad's place in the list. Held keys, buttons and axis values carry over from frame to frame,
 * while presses and releases last for one, so the number of frames stepped between two checks
 * matters.
 */
#include "engine/input/input.h"
#include "engine/input/pad_input_name.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

/// A world with an Input service; events queued between frames apply at the next one.
struct InputWorld : TestWorld {
    // The engine takes ownership of the service and this reference only borrows it. The base
    // TestWorld is constructed before this member, so the engine already exists here.
    Input& input = engine.setService(std::make_unique<Input>(engine));

    // Only queues the connection: the pad joins the list at the next frame. The id can be used at
    // once, because events queued after this call are applied after it, so a test may connect a
    // pad and move its axes within one frame.
    int connect(const std::string& name) {
        const int id = input.newVirtualPadId();
        input.queuePadConnected(id, name);
        return id;
    }
    void frame() { stepFrames(1); }
};

TEST(Input, KeyHeldPressedAndReleasedOverFrames) {
    InputWorld w;
    w.input.queueKey(Key::A, true);
    w.frame();
    EXPECT_TRUE(w.input.held(Key::A));
    EXPECT_TRUE(w.input.pressedThisFrame(Key::A));
    EXPECT_TRUE(w.input.anyKeyPressedThisFrame());
    // No event is queued for this frame, so it separates state from edge: the key stays held, but
    // its press is over.
    w.frame();
    EXPECT_TRUE(w.input.held(Key::A));
    EXPECT_FALSE(w.input.pressedThisFrame(Key::A)) << "pressed lasts one frame";
    EXPECT_FALSE(w.input.anyKeyPressedThisFrame());
    w.input.queueKey(Key::A, false);
    w.frame();
    EXPECT_FALSE(w.input.held(Key::A));
    EXPECT_TRUE(w.input.releasedThisFrame(Key::A));
    w.frame();
    EXPECT_FALSE(w.input.releasedThisFrame(Key::A));
}

TEST(Input, TapInsideOneFrameIsStillSeenAsAPress) {
    InputWorld w;
    w.input.queueKey(Key::Space, true);
    w.input.queueKey(Key::Space, false);
    // Both events fall in one frame and the key ends up where it began. Comparing the state at the
    // two frame ends would lose the tap, so presses and releases have to be recorded as the events
    // are applied.
    w.frame();
    EXPECT_TRUE(w.input.pressedThisFrame(Key::Space));
    EXPECT_TRUE(w.input.releasedThisFrame(Key::Space));
    EXPECT_FALSE(w.input.held(Key::Space));
}

TEST(Input, MouseButtonsAreKeyCodesAndTheLeftOneIsPointerZero) {
    InputWorld w;
    // Button 1 goes first and at another place on purpose. It must produce no pointer event, and
    // the later event at (30, 40) must decide the mouse position. The scan still reports Mouse0,
    // since it goes by code and not by order of arrival.
    w.input.queueMouseButton(1, true, {10, 20});
    w.input.queueMouseButton(0, true, {30, 40});
    w.frame();
    EXPECT_TRUE(w.input.held(Key::Mouse0));
    EXPECT_TRUE(w.input.held(Key::Mouse0 + 1));
    ASSERT_EQ(w.input.pointerEvents().size(), 1u);
    EXPECT_EQ(w.input.pointerEvents()[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(w.input.mousePosition(), glm::vec2(30, 40));
    EXPECT_EQ(firstKeyCodeWhere([&](KeyCode c) { return w.input.pressedThisFrame(c); }), Key::Mouse0);
}

TEST(Input, FirstCodeScansFindTheLowestCode) {
    InputWorld w;
    const int pad = w.connect("Pad");
    w.frame();
    w.input.queueKey(Key::Z, true);
    w.input.queuePadButton(pad, 0, true);
    w.input.queueKey(Key::LeftArrow, true);
    w.frame();
    // Three codes go down in this frame: Z is 122, LeftArrow 276 and the pad button 330, so Z wins
    // whatever order they were queued in.
    EXPECT_EQ(firstKeyCodeWhere([&](KeyCode c) { return w.input.pressedThisFrame(c); }), Key::Z);
    w.input.queueKey(Key::Return, true);
    w.frame();
    // Return is the only press of this frame. It is also the lowest code held (13, against 122 for
    // Z), so both scans agree.
    EXPECT_EQ(firstKeyCodeWhere([&](KeyCode c) { return w.input.pressedThisFrame(c); }), Key::Return);
    EXPECT_EQ(firstKeyCodeWhere([&](KeyCode c) { return w.input.held(c); }), Key::Return);
    w.input.queueKey(Key::Return, false);
    w.input.queueKey(Key::Z, false);
    w.input.queueKey(Key::LeftArrow, false);
    w.frame();
    // The pad button was never released, so with the keys up it alone is still held. It answers to
    // two codes, and the scan meets the any-pad one first.
    EXPECT_EQ(firstKeyCodeWhere([&](KeyCode c) { return w.input.held(c); }), anyPadButtonKeyCode(0))
        << "JoystickButton0 (330) comes before Joystick1Button0 (350)";
}

TEST(Input, ClearFrameSilencesEverythingUntilTheNextFrame) {
    InputWorld w;
    const int pad = w.connect("Pad");
    w.input.queueKey(Key::Return, true);
    w.input.queuePadAxis(pad, 1, -1.f);
    w.input.queuePadButton(pad, 16, true);
    w.input.queueMouseButton(0, true, {5, 5});
    w.frame();
    // Proves that the press was there to be cleared; without it the checks below could pass on an
    // input that never arrived.
    ASSERT_TRUE(w.input.pressedThisFrame(Key::Return));
    w.input.clearFrame();
    EXPECT_FALSE(w.input.pressedThisFrame(Key::Return));
    EXPECT_FALSE(w.input.held(Key::Return));
    EXPECT_FALSE(w.input.anyKeyPressedThisFrame());
    EXPECT_FALSE(w.input.held(Key::Mouse0));
    EXPECT_TRUE(w.input.pointerEvents().empty());
    EXPECT_EQ(w.input.axis("Joystick1Axis1"), 0.f);
    EXPECT_FALSE(w.input.button("Joystick1Button16"));
    EXPECT_EQ(w.input.padCount(), 1) << "the pad list is not a reading";
    // Nothing is queued again, yet the key and the axis read as before. Clearing therefore hides
    // the readings of one frame and must not forget the state of the devices.
    w.frame();
    EXPECT_TRUE(w.input.held(Key::Return)) << "still held next frame";
    EXPECT_FALSE(w.input.pressedThisFrame(Key::Return)) << "but the press belonged to the cleared frame";
    EXPECT_EQ(w.input.axis("Joystick1Axis1"), -1.f);
}

TEST(Input, PadInputsByNameWithOneAndTwoPads) {
    InputWorld w;
    const int p1 = w.connect("First");
    w.input.queuePadAxis(p1, 1, -1.f);
    w.input.queuePadAxis(p1, 6, 0.25f);
    w.input.queuePadButton(p1, 19, true);
    w.frame();
    // Both expectations are for the same name, since axis() and button() each accept axis names
    // and button names.
    struct Case {
        const char* name;
        float axis;
        bool button;
    };
    // An axis read as a button is down at -1 but not at 0.25, and a button read as an axis gives 1
    // or 0. Numbers out of range, absent pads, a leading zero, other letter case and unknown names
    // all read as 0 and false instead of failing.
    const Case onePad[] = {
        {"Joystick1Axis1", -1.f, true},   {"Joystick1Axis6", 0.25f, false}, {"Joystick1Axis2", 0.f, false},
        {"Joystick1Button19", 1.f, true}, {"Joystick1Button16", 0.f, false}, {"JoystickButton19", 1.f, true},
        {"Joystick2Axis1", 0.f, false},   {"Joystick2Button19", 0.f, false}, {"Joystick1Axis11", 0.f, false},
        {"Joystick1Axis0", 0.f, false},   {"Joystick1Button20", 0.f, false}, {"Joystick01Axis1", 0.f, false},
        {"joystick1axis1", 0.f, false},   {"Vertical", 0.f, false},          {"", 0.f, false},
    };
    for (const Case& c : onePad) {
        EXPECT_FLOAT_EQ(w.input.axis(c.name), c.axis) << c.name;
        EXPECT_EQ(w.input.button(c.name), c.button) << c.name;
    }

    const int p2 = w.connect("Second");
    w.input.queuePadAxis(p2, 1, 1.f);
    w.input.queuePadButton(p2, 16, true);
    // The first pad gets no new events, so its axis must still read -1 from the frame before.
    // JoystickButton16 is down because one pad holds it, though pad 1 does not.
    w.frame();
    const Case twoPads[] = {
        {"Joystick1Axis1", -1.f, true},   {"Joystick2Axis1", 1.f, true},    {"Joystick2Button16", 1.f, true},
        {"Joystick1Button16", 0.f, false}, {"JoystickButton16", 1.f, true}, {"Joystick3Axis1", 0.f, false},
        {"Joystick3Button16", 0.f, false},
    };
    for (const Case& c : twoPads) {
        EXPECT_FLOAT_EQ(w.input.axis(c.name), c.axis) << c.name;
        EXPECT_EQ(w.input.button(c.name), c.button) << c.name;
    }
    EXPECT_TRUE(w.input.pressedThisFrame(keyCodeFromName("Joystick2Button16")));
    EXPECT_TRUE(w.input.held(keyCodeFromName("Joystick1Button19")));
    EXPECT_FALSE(w.input.held(keyCodeFromName("Joystick3Button16")));
}

TEST(Input, AxesStayInRangeAndExtraInputsAreIgnored) {
    InputWorld w;
    const int p = w.connect("Big pad");
    // Values beyond full travel are clamped: 3 becomes 1 and -7 becomes -1. Axes are numbered 1 to
    // 10 and buttons 0 to 19, so the events outside those ranges are dropped.
    w.input.queuePadAxis(p, 1, 3.f);
    w.input.queuePadAxis(p, 2, -7.f);
    w.input.queuePadAxis(p, 11, 1.f);
    w.input.queuePadAxis(p, 0, 1.f);
    w.input.queuePadButton(p, 20, true);
    w.input.queuePadButton(p, -1, true);
    w.input.queuePadButton(12345, 3, true); // a device that is not connected
    w.frame();
    EXPECT_EQ(w.input.axis("Joystick1Axis1"), 1.f);
    EXPECT_EQ(w.input.axis("Joystick1Axis2"), -1.f);
    EXPECT_FALSE(w.input.anyKeyPressedThisFrame());
    // Shows that the dropped axes 0 and 11 did not spill into a neighbouring slot.
    for (int a = 3; a <= 10; ++a) EXPECT_EQ(w.input.padAxis(1, a), 0.f);
}

TEST(Input, FilteredAxisHasADeadZoneButReachesFullTravel) {
    InputWorld w;
    const int p = w.connect("Pad");
    struct Case {
        float raw, filtered;
    };
    // Travel up to 0.19 reads as zero and the rest is stretched over the full range: 0.6 gives
    // 0.41 / 0.81, about 0.506, and 1 gives exactly 1. Without the stretch the output would jump
    // at the edge of the dead zone.
    const Case cases[] = {{0.f, 0.f}, {0.1f, 0.f}, {-0.19f, 0.f}, {0.6f, (0.6f - 0.19f) / 0.81f}, {-1.f, -1.f}, {1.f, 1.f}};
    for (const Case& c : cases) {
        w.input.queuePadAxis(p, 3, c.raw);
        w.frame();
        EXPECT_FLOAT_EQ(w.input.axis("Joystick1Axis3"), c.raw);
        EXPECT_NEAR(w.input.filteredAxis("Joystick1Axis3"), c.filtered, 1e-6) << c.raw;
    }
}

TEST(Input, HotPlugKeepsPadNumbersInListOrder) {
    InputWorld w;
    const int a = w.connect("A"), b = w.connect("B"), c = w.connect("C");
    w.input.queuePadButton(c, 16, true);
    w.frame();
    ASSERT_EQ(w.input.padCount(), 3);
    EXPECT_TRUE(w.input.button("Joystick3Button16"));

    // Pad numbers are places in the list, so removing the second pad moves C from 3 to 2. Its held
    // button moves with it, and Joystick2Button16 turns from up to down without any press.
    w.input.queuePadDisconnected(b);
    w.frame();
    ASSERT_EQ(w.input.padCount(), 2);
    EXPECT_EQ(w.input.pads()[0].name, "A");
    EXPECT_EQ(w.input.pads()[1].name, "C");
    EXPECT_TRUE(w.input.button("Joystick2Button16")) << "C is pad 2 now";
    EXPECT_FALSE(w.input.button("Joystick3Button16"));
    EXPECT_FALSE(w.input.pressedThisFrame(keyCodeFromName("Joystick2Button16"))) << "moving up is not a new press";

    w.input.queuePadDisconnected(b); // already gone
    w.input.queuePadDisconnected(a);
    // These three events apply in order within one frame: the repeated removal does nothing, A
    // leaves, and the reused id joins at the end, which puts C first.
    w.input.queuePadConnected(b, "B again");
    w.frame();
    ASSERT_EQ(w.input.padCount(), 2);
    EXPECT_EQ(w.input.pads()[0].name, "C");
    EXPECT_EQ(w.input.pads()[1].name, "B again");
    EXPECT_EQ(w.input.padNumberOf(c), 1);

    w.input.queuePadDisconnected(c);
    w.input.queuePadDisconnected(b);
    w.frame();
    EXPECT_EQ(w.input.padCount(), 0);
    EXPECT_EQ(w.input.axis("Joystick1Axis1"), 0.f);
    // C went away with button 16 still down; a pad that is gone must not leave it held.
    EXPECT_FALSE(w.input.held(anyPadButtonKeyCode(16)));
}

TEST(Input, PadInputNamesParse) {
    using K = PadInputName::Kind;
    struct Case {
        const char* name;
        K kind;
        int pad, index;
    };
    // Parsing checks only the spelling: pad 12 is accepted here whether or not such a pad exists.
    // An any-pad button has pad 0, there is no any-pad axis, and leading zeros or trailing
    // characters make a name invalid.
    const Case cases[] = {
        {"Joystick1Axis1", K::Axis, 1, 1},      {"Joystick2Axis10", K::Axis, 2, 10},   {"Joystick12Button0", K::Button, 12, 0},
        {"Joystick1Button19", K::Button, 1, 19}, {"JoystickButton7", K::AnyPadButton, 0, 7},
        {"Joystick1Axis", K::Invalid, 0, 0},    {"Joystick1Axis1x", K::Invalid, 0, 0}, {"Joystick-1Axis1", K::Invalid, 0, 0},
        {"JoystickAxis1", K::Invalid, 0, 0},     {"Joystick1Button", K::Invalid, 0, 0}, {"Joystick1Button05", K::Invalid, 0, 0},
    };
    for (const Case& c : cases) {
        const PadInputName n = PadInputName::parse(c.name);
        EXPECT_EQ(n.kind, c.kind) << c.name;
        if (n.valid()) {
            EXPECT_EQ(n.pad, c.pad) << c.name;
            EXPECT_EQ(n.index, c.index) << c.name;
        }
    }
}

} // namespace
} // namespace velox::test
