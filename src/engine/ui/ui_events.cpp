// The interface's input handling: pointers over widgets, navigation and submit.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace velox {
namespace {

/// Half travel of a stick or d-pad axis counts as a navigation push.
constexpr float kNavigationThreshold = 0.5f;

// Unit step on screen for a direction; None gives zero.
glm::vec2 directionVector(MoveDirection d) {
    switch (d) {
    case MoveDirection::Left: return {-1.f, 0.f};
    case MoveDirection::Right: return {1.f, 0.f};
    case MoveDirection::Up: return {0.f, -1.f}; // window pixels: y grows downwards
    case MoveDirection::Down: return {0.f, 1.f};
    case MoveDirection::None: break;
    }
    return {0.f, 0.f};
}

} // namespace

// The count is the number of pointers over the object, so a widget stays highlighted until the
// last one leaves. It stops at zero because leaving the world resets it, and an exit may still
// follow.
void UiSystem::addHover(Object& o, int delta, const PointerEvent& e) {
    if (auto* s = o.getComponent<Selectable>()) s->m_hoverCount = std::max(0, s->m_hoverCount + delta);
    if (auto* t = o.getComponent<EventTrigger>()) t->fire(delta > 0 ? UiEvent::PointerEnter : UiEvent::PointerExit, e);
}

// Runs one frame of input in a fixed order: pointer events, then a navigation move, then submit. A
// submit therefore reaches the widget that this frame's click or move has just selected. A handler
// that clears the input ends the frame's processing early.
void UiSystem::processInput() {
    Input* input = m_scene.engine().service<Input>();
    if (!input) return;
    // Handlers may add or remove pointer events' targets; the events themselves are fixed.
    const std::vector<PointerEvent> events = input->pointerEvents();
    // Pointers and navigation find widgets where the layout puts them; a frame with
    // neither (any frame without a window) needs no layout, the drawing does its own.
    bool laidOut = false;
    auto layOut = [&] {
        if (!laidOut) layout();
        laidOut = true;
    };
    // The entry with id 0 is the mouse; once it exists, its hover is checked again even in frames
    // without events.
    if (!events.empty() || std::any_of(m_pointers.begin(), m_pointers.end(), [](const PointerState& p) { return p.id == 0; })) layOut();
    bool mouseEvent = false;
    for (const PointerEvent& e : events) {
        if (input->clearedThisFrame()) break; // a handler cleared the frame's input
        processPointer(e);
        mouseEvent = mouseEvent || e.pointerId == 0;
    }
    // The interface may have moved under a resting mouse.
    if (!mouseEvent && !input->clearedThisFrame())
        for (PointerState& p : m_pointers)
            if (p.id == 0) updateHover(p, hitTest(input->mousePosition()), PointerEvent{PointerEvent::Kind::Move, 0, input->mousePosition()});

    if (input->clearedThisFrame()) return;
    const MoveDirection dir = heldDirection(*input);
    EventSystem* es = eventSystem();
    const InputModule* module = es ? es->object().getComponent<InputModule>() : nullptr;
    const double delay = module ? module->repeatDelay : 0.5, interval = module ? module->repeatInterval : 0.1;
    const double now = m_scene.engine().clock().realTime();
    bool move = false;
    // A new direction moves at once and then waits for the delay; holding it repeats at the
    // interval. With the defaults, a push at 10.0 s moves at 10.0, 10.5, 10.6 and so on, given
    // frames at those times. The small tolerance absorbs rounding in the clock sums.
    if (dir != m_lastMove) {
        move = dir != MoveDirection::None;
        m_nextRepeat = now + delay;
    } else if (dir != MoveDirection::None && now + 1e-6 >= m_nextRepeat) {
        move = true;
        m_nextRepeat = now + interval;
    }
    // Stored before the early return, so a direction already held when navigation events are
    // switched on does not count as a new push.
    m_lastMove = dir;
    if (!es || !es->sendNavigationEvents) return;
    if (move) {
        layOut();
        navigate(*es, dir);
    }

    // An input module on the event system's object replaces the built-in keys entirely.
    const bool submit = module ? module->submitPressed(*input)
                               : input->pressedThisFrame(Key::Return) || input->pressedThisFrame(Key::KeypadEnter) ||
                                     input->pressedThisFrame(Key::Space);
    if (!submit) return;
    Object* selected = es->selected();
    if (!selected || !selected->activeInHierarchy()) return;
    if (auto* s = selected->getComponent<Selectable>(); s && s->isInteractable()) s->handleSubmit();
}

// Merges arrow keys and all pads into one direction. On each axis the strongest push at or over
// the threshold wins, and on a tie the earlier source stays, so a key at full travel is not
// overridden by a stick.
MoveDirection UiSystem::heldDirection(const Input& input) const {
    float x = 0, y = 0; // y down, as on screen
    auto take = [](float& axis, float v) {
        if (std::fabs(v) >= kNavigationThreshold && std::fabs(v) > std::fabs(axis)) axis = v;
    };
    // `pressedThisFrame` also catches a key that was tapped and released within the frame.
    auto key = [&](KeyCode k) { return input.held(k) || input.pressedThisFrame(k); };
    take(x, (key(Key::RightArrow) ? 1.f : 0.f) - (key(Key::LeftArrow) ? 1.f : 0.f));
    take(y, (key(Key::DownArrow) ? 1.f : 0.f) - (key(Key::UpArrow) ? 1.f : 0.f));
    for (int p = 1; p <= input.padCount(); ++p) {
        take(x, input.padAxis(p, PadAxis::LeftStickX));
        take(y, input.padAxis(p, PadAxis::LeftStickY));
        take(x, input.padAxis(p, PadAxis::DpadX));
        take(y, input.padAxis(p, PadAxis::DpadY));
        take(x, (input.padButton(p, PadButton::DpadRight) ? 1.f : 0.f) - (input.padButton(p, PadButton::DpadLeft) ? 1.f : 0.f));
        take(y, (input.padButton(p, PadButton::DpadDown) ? 1.f : 0.f) - (input.padButton(p, PadButton::DpadUp) ? 1.f : 0.f));
    }
    if (x == 0 && y == 0) return MoveDirection::None;
    // The stronger axis decides and a tie goes to the vertical: x 0.7 with y -0.8 gives Up.
    if (std::fabs(y) >= std::fabs(x)) return y < 0 ? MoveDirection::Up : MoveDirection::Down;
    return x < 0 ? MoveDirection::Left : MoveDirection::Right;
}

void UiSystem::navigate(EventSystem& es, MoveDirection dir) {
    Object* current = es.selected();
    Selectable* s = current && current->activeInHierarchy() ? current->getComponent<Selectable>() : nullptr;
    if (!s || !s->isLive()) {
        // Nothing, or something no longer shown, is selected: the first push selects the
        // scene's first widget (an object that is shown but is no widget keeps its place).
        const bool lost = !current || !current->activeInHierarchy();
        if (lost && es.firstSelected && es.firstSelected->activeInHierarchy()) es.setSelected(es.firstSelected);
        return;
    }
    // The widget gets the move first. A horizontal slider uses Left and Right for its value, so
    // only Up and Down lead away from it. A widget that cannot be used is skipped here but can
    // still be left.
    if (s->isInteractable() && s->handleMove(dir)) return;
    if (Selectable* next = findNavigationTarget(*s, dir)) es.setSelected(&next->object());
}

// "Explicit" follows just the linked object and gives nothing if that cannot be used; there is no
// fallback to the search. The automatic search looks through the registered widgets for the best
// score in the direction.
Selectable* UiSystem::findNavigationTarget(const Selectable& from, MoveDirection dir) const {
    if (dir == MoveDirection::None || from.navigation == "None") return nullptr;
    if (from.navigation == "Explicit") {
        Object* o = dir == MoveDirection::Up     ? from.selectOnUp
                    : dir == MoveDirection::Down ? from.selectOnDown
                    : dir == MoveDirection::Left ? from.selectOnLeft
                                                 : from.selectOnRight;
        Selectable* t = o ? o->getComponent<Selectable>() : nullptr;
        return t && t->isInteractable() ? t : nullptr;
    }
    const RectTransform* fromRect = from.object().getComponent<RectTransform>();
    if (!fromRect) return nullptr;
    const glm::vec2 d = directionVector(dir);
    const glm::vec2 half = (fromRect->screenMax() - fromRect->screenMin()) * 0.5f;
    // From the middle of the edge that faces the direction.
    const glm::vec2 origin = fromRect->screenCenter() + d * half;
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* c : m_selectables) {
        if (c == &from || !c->isInteractable() || c->navigation == "None") continue;
        const RectTransform* r = c->object().getComponent<RectTransform>();
        if (!r) continue;
        const glm::vec2 v = r->screenCenter() - origin;
        const float along = glm::dot(d, v);
        // Drops widgets behind or level with the edge, and also keeps a zero distance out of the
        // division below.
        if (along <= 0) continue;
        // Equals the cosine of the angle divided by the distance, so near and straight ahead wins.
        // Going right, a centre at (100, 0) from the origin scores 100/10000 = 0.01 and beats one
        // at (60, 60) with 60/7200, about 0.0083.
        const float score = along / glm::dot(v, v);
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

// Creates the state on first use. Adding an entry may move the others, so a reference should not
// be kept across handlers that could lead here.
UiSystem::PointerState& UiSystem::pointer(int id) {
    for (PointerState& p : m_pointers)
        if (p.id == id) return p;
    m_pointers.push_back(PointerState{id, false, nullptr, {}});
    return m_pointers.back();
}

// Climbs from the hit object to the nearest one that can react, so a press on a button's label
// counts as a press on the button.
Object* UiSystem::handlerFor(Object* hit) const {
    for (Object* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (o->getComponent<Selectable>() || o->getComponent<EventTrigger>()) return o;
    return nullptr;
}

// Hover covers the hit object and all its ancestors. Only the differences are reported: moving
// between two children of one panel leaves the panel's hover untouched. Exits run from the
// innermost object outwards, enters from the outermost inwards.
void UiSystem::updateHover(PointerState& p, Object* hit, const PointerEvent& e) {
    std::vector<Object*> chain;
    for (Object* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr) chain.push_back(o);
    const std::vector<Object*> old = p.hover;
    // Stored before any handler runs, so `p` is not needed afterwards.
    p.hover = chain;
    for (Object* o : old)
        if (std::find(chain.begin(), chain.end(), o) == chain.end()) addHover(*o, -1, e);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (std::find(old.begin(), old.end(), *it) == old.end()) addHover(**it, +1, e);
}

void UiSystem::processPointer(const PointerEvent& e) {
    PointerState& p = pointer(e.pointerId);
    const int id = p.id;
    Object* hit = hitTest(e.position);
    switch (e.kind) {
    case PointerEvent::Kind::Move:
        // Touches hover only while down; the mouse hovers at any time.
        if (id == 0 || p.down) updateHover(p, hit, e);
        // The drag goes to the pressed object even when the pointer has left it, which lets a
        // slider follow a finger that strays off its track.
        if (Object* pressed = pointer(id).pressed)
            if (auto* s = pressed->getComponent<Selectable>(); s && s->isInteractable()) s->handleDrag(e.position);
        return;
    case PointerEvent::Kind::Down: {
        updateHover(p, hit, e);
        Object* target = handlerFor(hit);
        // The state is looked up again by id, since the hover handlers above may have changed the
        // list.
        pointer(id).down = true;
        pointer(id).pressed = target;
        EventSystem* es = eventSystem();
        // Pressing elsewhere, including on empty space, drops the selection. Pressing the selected
        // widget keeps it.
        if (es && target != es->selected()) es->setSelected(nullptr);
        if (!target) return;
        Selectable* s = target->getComponent<Selectable>();
        if (s && s->isInteractable()) {
            ++s->m_pressCount;
            // With navigation "None" a widget can be pressed without taking the selection.
            if (es && s->navigation != "None") es->setSelected(target);
            s->handlePointerDown(e.position);
        }
        if (auto* t = target->getComponent<EventTrigger>()) t->fire(UiEvent::PointerDown, e);
        return;
    }
    case PointerEvent::Kind::Up: {
        Object* pressed = p.pressed;
        p.down = false;
        // The press is cleared before handlers run, so they see the pointer as already released.
        p.pressed = nullptr;
        if (pressed) {
            Selectable* s = pressed->getComponent<Selectable>();
            // The press may never have been counted, if the widget was not usable when the pointer
            // went down, hence the floor at zero.
            if (s) s->m_pressCount = std::max(0, s->m_pressCount - 1);
            if (auto* t = pressed->getComponent<EventTrigger>()) t->fire(UiEvent::PointerUp, e);
            // A click needs the release to resolve to the same handler as the press, so sliding
            // off before letting go cancels it. It comes after PointerUp has fired.
            if (s && handlerFor(hit) == pressed && s->isInteractable()) s->handleClick();
        }
        // A finger that lifts leaves whatever it was over; the mouse stays where it is.
        if (id != 0) updateHover(pointer(id), nullptr, e);
        return;
    }
    }
}

} // namespace velox
