/*
 * Feeds pointer, key and pad input into a small interface and checks which widgets are pressed,
 * selected and clicked, and which operations their events run. Each test builds its own world, so
 * nothing carries over between tests. Input is queued or scripted first and takes effect when
 * frames are stepped, so the checks follow a step. Results are seen in two ways: bindings write
 * into the probe's call list, and click listeners raise counters read back by index. The menu
 * tests share a fixed set of four buttons with a first selection.
 */
#include "engine/data/describe.h"
#include "engine/data/type_registry.h"
#include "engine/input/input_script_player.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

/// Writes down the operations widget events call on it.
class BindingProbe : public Behaviour {
    VELOX_COMPONENT(BindingProbe)
public:
    // Entries stand in call order, each the operation's name with any argument after a colon, so
    // one comparison checks order, number and values together.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void SetText(std::string s) { calls.push_back("SetText:" + s); }
    void SetCount(int i) { calls.push_back("SetCount:" + std::to_string(i)); }
    void SetLevel(float f) { calls.push_back(fmt::format("SetLevel:{}", f)); }
    void SetFlag(bool b) { calls.push_back(b ? "SetFlag:true" : "SetFlag:false"); }
    void Show(Object* o) { calls.push_back("Show:" + (o ? o->name() : std::string("null"))); }
};

// bind() looks operations up by these strings, so a name changed here must change in the tests
// that pass it too.
void BindingProbe::describe(Describe& d) {
    d.operation("Ping", &BindingProbe::Ping);
    d.operation("SetText", &BindingProbe::SetText);
    d.operation("SetCount", &BindingProbe::SetCount);
    d.operation("SetLevel", &BindingProbe::SetLevel);
    d.operation("SetFlag", &BindingProbe::SetFlag);
    d.operation("Show", &BindingProbe::Show);
}

struct EventsWorld : UiWorld {
    // Member initialisers run before this body, so the probe component already exists when its
    // type is registered. The registration has to be done before the first bind(), which searches
    // the registry.
    EventsWorld() { engine.types().addComponent<BindingProbe>(); }
    BindingProbe& probe = create("Probe").addComponent<BindingProbe>();

    // Builds a binding to one operation of the probe. The result of find() is used at once, so the
    // type must be registered. No argument is filled in: an event without a value of its own runs
    // the operation with the binding's default, which is why a bound SetText records "SetText:".
    Binding bind(const char* op) {
        Binding b;
        b.target = &probe.object();
        b.typeName = BindingProbe::kTypeName;
        b.operation = engine.types().find(BindingProbe::kTypeName)->operation(op);
        return b;
    }
    int clicks(Button& b) {
        // The listener keeps the bare pointer, so the int lives on the heap: counters may grow and
        // move its unique_ptrs while the int stays where it is. In a plain vector of ints, growth
        // would leave earlier listeners pointing at freed storage. The returned index is what
        // count() takes.
        int* n = new int(0);
        counters.emplace_back(n);
        b.addClickListener([n] { ++*n; });
        return counters.size() - 1;
    }
    int count(int counter) const { return *counters[static_cast<std::size_t>(counter)]; }
    std::vector<std::unique_ptr<int>> counters;
};

TEST(UiEvents, AClickNeedsDownAndUpOnTheSameButton) {
    EventsWorld w;
    EventSystem& es = w.eventSystem();
    Object& c = w.canvas();
    Button& a = w.button(c, "A", {100, 100});
    Button& b = w.button(c, "B", {100, 300});
    const int ca = w.clicks(a), cb = w.clicks(b);
    w.click({150, 120});
    EXPECT_EQ(w.count(ca), 1);
    EXPECT_EQ(es.selected(), &a.object()) << "pressing a button selects it";

    // Press and release are spread over two steps here so that the pressed state can be seen in
    // between.
    w.input.queueMouseButton(0, true, {150, 120});
    w.stepFrames(1);
    EXPECT_TRUE(a.isPressed());
    // The move and the release are queued for one step. B gets the release without having had the
    // press, so neither counter rises, yet both A's pressed state and B's highlight must be up to
    // date afterwards.
    w.input.queueMouseMove({150, 320});
    w.input.queueMouseButton(0, false, {150, 320});
    w.stepFrames(1);
    EXPECT_EQ(w.count(ca), 1) << "released over another button";
    EXPECT_EQ(w.count(cb), 0);
    EXPECT_FALSE(a.isPressed());
    EXPECT_TRUE(b.isHighlighted()) << "the mouse is over B now";

    w.click({1000, 1000});
    EXPECT_EQ(es.selected(), nullptr) << "pressing empty space drops the selection";
}

TEST(UiEvents, AHitOnAChildReachesTheButtonAbove) {
    EventsWorld w;
    Object& c = w.canvas();
    Button& b = w.button(c, "Play", {100, 100});
    Object& label = w.box(b.object(), "txt", {0, 0}, {200, 80});
    auto& t = label.addComponent<Text>();
    t.text = "Play";
    // The label covers the button, and texts take no hits by default. With this set the hit lands
    // on the text, and the click has to climb to its parent to be counted.
    t.raycastTarget = true;
    const int n = w.clicks(b);
    w.click({150, 120});
    EXPECT_EQ(w.count(n), 1);
}

TEST(UiEvents, CanvasGroupsGateUseAndPointerHits) {
    EventsWorld w;
    Object& c = w.canvas();
    Button& behind = w.button(c, "Behind", {100, 100});
    Object& page = w.box(c, "Page", {0, 0}, {1920, 1080});
    auto& group = page.addComponent<CanvasGroup>();
    // Front lies at the same place as Behind but later in drawing order, so one click position
    // tests both: whichever counter rises tells which button the pointer reached.
    Button& front = w.button(page, "Front", {100, 100});
    const int nb = w.clicks(behind), nf = w.clicks(front);

    group.interactable = false;
    w.click({150, 120});
    EXPECT_EQ(w.count(nf), 0) << "not interactable";
    EXPECT_EQ(w.count(nb), 0) << "but it still blocks what lies behind";
    EXPECT_FALSE(front.isInteractable());
    EXPECT_EQ(front.stateTint(), front.disabledColour);

    // Front is still drawn above, but the hit now skips it. Behind is not a child of the page, so
    // the group's interactable = false does not hold it back.
    group.blocksRaycasts = false;
    w.click({150, 120});
    EXPECT_EQ(w.count(nb), 1) << "the pointer passes through the page";
    EXPECT_EQ(w.count(nf), 0);

    // Both switches go back on, leaving alpha as the one difference from a normal page.
    group.interactable = true;
    group.blocksRaycasts = true;
    group.alpha = 0;
    w.click({150, 120});
    EXPECT_EQ(w.count(nf), 1) << "opacity alone changes nothing for pointers";
    front.invokeClick();
    EXPECT_EQ(w.count(nf), 2);
}

TEST(UiEvents, TriggersSeeFingersGoDownAndUp) {
    EventsWorld w;
    Object& c = w.canvas();
    Object& pedal = w.box(c, "Accelerate", {1600, 800}, {200, 200});
    pedal.addComponent<Image>();
    auto& trigger = pedal.addComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Only the first pair spells out its type; the others are converted to it. Each listener owns
    // a copy of its name and appends the pointer id, so finger 1 going down is logged as "down1".
    for (auto [e, name] : {std::pair{UiEvent::PointerDown, "down"}, {UiEvent::PointerUp, "up"},
                           {UiEvent::PointerEnter, "enter"}, {UiEvent::PointerExit, "exit"}})
        trigger.addListener(e, [&seen, name = std::string(name)](const PointerEvent& p) { seen.push_back(name + std::to_string(p.pointerId)); });
    trigger.pointerDown.push_back(w.bind("Ping"));

    w.input.queuePointer({PointerEvent::Kind::Down, 1, {1700, 900}});
    // The pedal spans (1600, 800) to (1800, 1000), so finger 2 misses it. An entry ending in 2, or
    // a second "Ping", would mean that fingers are mixed up.
    w.input.queuePointer({PointerEvent::Kind::Down, 2, {100, 100}}); // a second finger elsewhere
    w.stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter1", "down1"}));
    EXPECT_EQ(w.probe.calls, std::vector<std::string>{"Ping"});
    // The finger slides off before it lifts. The exit comes with the move, and the up still
    // reaches the pedal although the finger is at (10, 10) by then.
    w.input.queuePointer({PointerEvent::Kind::Move, 1, {10, 10}});
    w.input.queuePointer({PointerEvent::Kind::Up, 1, {10, 10}});
    w.stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter1", "down1", "exit1", "up1"})) << "up goes where the finger went down";
}

TEST(UiEvents, AnInterfaceThatMovesUnderTheRestingMouseUpdatesItsHighlight) {
    EventsWorld w;
    Object& c = w.canvas();
    Button& b = w.button(c, "Next", {100, 100});
    auto& trigger = b.object().addComponent<EventTrigger>();
    trigger.pointerEnter.push_back(w.bind("Ping"));
    trigger.pointerExit.push_back(w.bind("SetText"));
    w.input.queueMouseMove({150, 120});
    w.stepFrames(1);
    EXPECT_TRUE(b.isHighlighted());
    // No input is queued before the next step: the resting mouse must be tested again against the
    // new layout, or the button would stay highlighted at x = 800 with the mouse at 150.
    b.object().getComponent<RectTransform>()->anchoredPosition.x = 800;
    w.stepFrames(1);
    EXPECT_FALSE(b.isHighlighted()) << "the button moved away from the mouse";
    EXPECT_EQ(w.probe.calls, (std::vector<std::string>{"Ping", "SetText:"}));
}

TEST(UiEvents, TogglesAndSlidersRunBindingsOnlyForThePlayer) {
    EventsWorld w;
    EventSystem& es = w.eventSystem();
    Object& c = w.canvas();
    Object& t = w.box(c, "Mute", {100, 100}, {80, 80});
    t.addComponent<Image>();
    auto& toggle = t.addComponent<Toggle>();
    Object& check = w.box(t, "Check", {0, 0}, {80, 80});
    toggle.graphic = &check.addComponent<Image>();
    toggle.onValueChanged.push_back(w.bind("SetFlag"));
    // The toggle starts switched on, so one click turns it off, and the binding receives the new
    // value, false, rather than an argument of its own.
    w.click({120, 120});
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(toggle.graphic->enabled()) << "the check mark goes with the state";
    toggle.setIsOn(true);
    EXPECT_TRUE(toggle.graphic->enabled());
    EXPECT_EQ(w.probe.calls, std::vector<std::string>{"SetFlag:false"}) << "setting from code runs nothing";

    Object& s = w.box(c, "Volume", {100, 300}, {400, 40});
    s.addComponent<Image>();
    auto& slider = s.addComponent<Slider>();
    Object& fill = w.box(s, "Fill", {0, 0}, {0, 0});
    slider.fillRect = fill.getComponent<RectTransform>();
    slider.onValueChanged.push_back(w.bind("SetLevel"));
    w.probe.calls.clear();
    // The slider spans x = 100 to 500, so a click at 400 gives (400 - 100) / 400 = 0.75. That is
    // also why the right edge of the fill is expected at x = 400.
    w.click({400, 320});
    EXPECT_FLOAT_EQ(slider.value, 0.75f);
    w.stepFrames(1);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->screenMax().x, 400, 1e-3) << "the fill reaches the value";
    // Both calls come from code, so the call list still holds just the click's entry afterwards.
    slider.setValue(0.2f);
    slider.setValue(7.f);
    EXPECT_FLOAT_EQ(slider.value, 1.f) << "clamped";
    EXPECT_EQ(w.probe.calls, std::vector<std::string>{"SetLevel:0.75"});

    es.setSelected(&s);
    slider.setValue(0.5f);
    // One key press moves the value by 0.1 on the range 0 to 1. The slider uses up the sideways
    // key, so the selection stays on it.
    w.press(Key::RightArrow);
    EXPECT_FLOAT_EQ(slider.value, 0.6f) << "left/right change a selected slider";
    EXPECT_EQ(es.selected(), &s);
    slider.wholeNumbers = true;
    slider.maxValue = 10;
    // Whole numbers round 3.4 to 3, and a key press then steps by 1, from 3 to 2.
    slider.setValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value, 3.f);
    w.press(Key::LeftArrow);
    EXPECT_FLOAT_EQ(slider.value, 2.f);
}

/// Three buttons in a column and one to the right of the middle one.
struct MenuWorld : EventsWorld {
    MenuWorld() {
        Object& c = canvas();
        for (const char* name : {"Top", "Middle", "Bottom"}) {
            // The y position comes from the number of buttons so far: 100, 300, 500. Indices 0 to
            // 3 are Top, Middle, Bottom and Side, and counter runs parallel to buttons.
            const float y = 100.f + 200.f * static_cast<float>(buttons.size());
            buttons.push_back(&button(c, name, {100, y}));
        }
        buttons.push_back(&button(c, "Side", {600, 300}));
        for (Button* b : buttons) counter.push_back(clicks(*b));
        es.firstSelected = &buttons[0]->object();
        // The event system is already active when firstSelected is set, so it has to leave and
        // come back to pick the value up.
        es.object().setActive(false);
        es.object().setActive(true); // enters the world again: takes its first selection
    }
    // A script that does not parse fails the test with the parser's message. The assertion returns
    // from play() alone, so the calling test still runs on, without a player.
    void play(std::string_view text) {
        std::string error;
        auto s = parseInputScript(text, "menu.script", error);
        ASSERT_TRUE(s) << error;
        engine.setService(std::make_unique<InputScriptPlayer>(engine, std::move(*s)));
    }
    std::string selected() const { return es.selected() ? es.selected()->name() : "none"; }

    // Initialised before the constructor body, which relies on it. The world's canvas and buttons
    // are made afterwards.
    EventSystem& es = eventSystem();
    std::vector<Button*> buttons;
    std::vector<int> counter;
};

TEST(UiEvents, NavigationByKeysStickAndDpadFromAScript) {
    MenuWorld w;
    ASSERT_EQ(w.selected(), "Top");
    w.play("at frame 2 key press DownArrow\n"
           "at frame 4 pad connect\n"
           "at frame 5 pad 1 axis 2 1.0\n"   // left stick down
           "at frame 6 pad 1 axis 2 0\n"
           "at frame 8 pad 1 button 0 press\n" // d-pad up
           "at frame 10 pad 1 axis 1 0.6\n"  // left stick right, past half travel
           "at frame 11 pad 1 axis 1 0\n"
           "at frame 12 key press LeftArrow\n"
           "at frame 14 key press UpArrow\n"
           "at frame 16 key press UpArrow\n");
    std::vector<std::string> path;
    for (int f = 0; f < 17; ++f) {
        w.stepFrames(1);
        // Only changes are recorded, so the idle frames between inputs add nothing. The second
        // UpArrow, at frame 16, finds no button above Top and leaves no entry either.
        if (path.empty() || path.back() != w.selected()) path.push_back(w.selected());
    }
    EXPECT_EQ(path, (std::vector<std::string>{"Top", "Middle", "Bottom", "Middle", "Side", "Middle", "Top"}));
}

TEST(UiEvents, SubmitKeysPressTheSelectedButton) {
    MenuWorld w;
    // Return, KeypadEnter and Space submit, while A does not: three clicks from four keys.
    w.play("at frame 2 key press Return\n"
           "at frame 4 key press KeypadEnter\n"
           "at frame 6 key press Space\n"
           "at frame 8 key press A\n");
    w.stepFrames(10);
    EXPECT_EQ(w.count(w.counter[0]), 3);
}

TEST(UiEvents, AScriptedClickInsideOneFrame) {
    MenuWorld w;
    // The release names no position and comes in the same frame as the press at (650, 320) on
    // Side, so both must be handled in order within one step.
    w.play("at frame 2 pointer down 650 320\n"
           "at frame 2 pointer up\n");
    w.stepFrames(3);
    EXPECT_EQ(w.count(w.counter[3]), 1);
    EXPECT_EQ(w.selected(), "Side");
}

TEST(UiEvents, WidgetsThatGoAwayLeaveNoTrace) {
    MenuWorld w;
    // The mouse rests on Middle, a finger holds Side down, Top is selected.
    w.input.queueMouseMove({150, 320});
    w.input.queuePointer({PointerEvent::Kind::Down, 1, {650, 320}});
    w.stepFrames(1);
    ASSERT_EQ(w.selected(), "Side");
    // The finger's press moved the selection to Side, so Top is selected again by hand. The next
    // lines then remove the selected, the hovered and the pressed button, one of each.
    w.es.setSelected(&w.buttons[0]->object());
    w.scene().destroy(w.buttons[0]->object());
    w.scene().destroy(w.buttons[1]->object());
    w.buttons[3]->object().setActive(false);
    w.stepFrames(1);
    EXPECT_EQ(w.es.selected(), nullptr);
    w.input.queueMouseMove({150, 520});
    w.input.queuePointer({PointerEvent::Kind::Up, 1, {650, 320}});
    w.stepFrames(1);
    EXPECT_EQ(w.count(w.counter[3]), 0) << "a hidden button is not clicked";
    // Hiding must have cleared the pressed state, since the finger lifted while the button was
    // away.
    w.buttons[3]->object().setActive(true);
    EXPECT_FALSE(w.buttons[3]->isPressed());
    w.press(Key::DownArrow);
    EXPECT_EQ(w.selected(), "none") << "the first selection is gone with Top";
}

TEST(UiEvents, NavigationEventsCanBeSwitchedOff) {
    MenuWorld w;
    w.es.setSendNavigationEvents(false);
    // The same DownArrow moves to Middle once events are back on, which shows that the switch and
    // not the layout held it back.
    w.press(Key::DownArrow);
    w.press(Key::Return);
    EXPECT_EQ(w.selected(), "Top");
    EXPECT_EQ(w.count(w.counter[0]), 0);
    w.es.setSendNavigationEvents(true);
    w.press(Key::DownArrow);
    EXPECT_EQ(w.selected(), "Middle");
}

TEST(UiEvents, TheSubmitInputNameCanBeChanged) {
    MenuWorld w;
    auto* module = w.es.object().getComponent<InputModule>();
    w.play("at frame 1 pad connect\n"
           "at frame 2 pad 1 button 16 press\n"
           "at frame 4 key press Return\n"
           "at frame 6 pad 1 button 16 press\n");
    module->setSubmitInputName("Joystick1Button16");
    // Five steps cover the pad button and Return; the second pad press, at frame 6, falls into the
    // next three steps, after the name has been emptied.
    w.stepFrames(5);
    EXPECT_EQ(w.count(w.counter[0]), 1) << "only the pad button submits";
    module->setSubmitInputName("");
    w.stepFrames(3);
    EXPECT_EQ(w.count(w.counter[0]), 1) << "no submit input at all";
    module->setSubmitInputName(InputModule::kSubmit);
    w.press(Key::Space);
    EXPECT_EQ(w.count(w.counter[0]), 2);
}

TEST(UiEvents, AHeldDirectionRepeats) {
    MenuWorld w;
    Object& c = *w.scene().find("Canvas");
    // Six more buttons below Bottom, at y = 700 to 1000, give the held key room to move on;
    // without them the selection would stop after two moves.
    for (int i = 0; i < 6; ++i) w.button(c, "Extra" + std::to_string(i), {100, 700.f + 60.f * static_cast<float>(i)}, {200, 40});
    // The key is not released, so the moves after the first come from repeating: 0.02, 0.52, 0.62
    // and 0.72 s fit into the 0.8 s.
    w.input.queueKey(Key::DownArrow, true);
    std::vector<double> moves;
    std::string last = w.selected();
    for (int f = 0; f < 40; ++f) { // 0.8 s at 0.02 s a frame
        w.stepFrames(1);
        if (w.selected() != last) moves.push_back(w.engine.clock().realTime());
        last = w.selected();
    }
    ASSERT_GE(moves.size(), 4u);
    EXPECT_NEAR(moves[0], 0.02, 1e-6);
    EXPECT_NEAR(moves[1], 0.52, 1e-6) << "after the repeat delay";
    EXPECT_NEAR(moves[2], 0.62, 1e-6) << "then every repeat interval";
}

/// Clears the frame's input when Return goes down, as a screen that starts listening
/// for a new key does.
class Clearer : public Behaviour {
    VELOX_COMPONENT(Clearer)
public:
    void onFrame() override {
        Input* in = engine()->service<Input>();
        if (in->pressedThisFrame(Key::Return)) in->clearFrame();
    }
};
void Clearer::describe(Describe&) {}

TEST(UiEvents, AClearedFrameSubmitsNothing) {
    MenuWorld w;
    w.engine.types().addComponent<Clearer>();
    w.create("Clearer").addComponent<Clearer>();
    w.press(Key::Return);
    EXPECT_EQ(w.count(w.counter[0]), 0);
    // Press and key arrive in one frame, so the Return that triggers the clearing must take the
    // mouse press with it.
    w.input.queueMouseButton(0, true, {150, 120});
    w.input.queueKey(Key::Return, true);
    w.stepFrames(1);
    EXPECT_FALSE(w.buttons[0]->isPressed()) << "the pointer press of that frame is gone too";
}

} // namespace
} // namespace velox::test
