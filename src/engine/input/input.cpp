/*
 * Collects device events in a queue and turns them, once per frame, into readings that stay put
 * until the next frame. The queue functions change no reading themselves; beginFrame drops the old
 * edges, lets the SDL backend and the feeds add events, applies the queue in order and finally
 * derives the pad key codes from the pad list. Key state lives in bitsets indexed by key code, pad
 * state in m_pads, whose order gives the pads their numbers. Key, axis and pointer-event readings
 * test m_cleared first, so clearing a frame hides the state without erasing it.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"
#include "engine/input/pad_input_name.h"
#include "engine/input/sdl_input_backend.h"

#include <algorithm>
#include <cmath>

namespace velox {

Input::Input(Engine& engine) : m_engine(engine) {}

// Defined here because the header only forward-declares SdlInputBackend, and destroying the
// unique_ptr needs the complete type.
Input::~Input() = default;

// Only the edges and pointer events are reset; held keys, pads and axes carry over, since events
// report changes and a key kept down sends nothing new. Dropping m_cleared therefore makes a key
// that is still down read as held again, but without a new press.
void Input::beginFrame() {
    m_pressed.reset();
    m_released.reset();
    for (PadState& p : m_pads) {
        p.pressed.fill(false);
        p.released.fill(false);
    }
    m_pointerEvents.clear();
    m_cleared = false;

    // Polling and feeds come before the queue is taken, so what they add counts in this same
    // frame. The loop goes by index because a feed that adds another one may reallocate m_feeds;
    // the added feed then still runs in this frame.
    if (m_sdl) m_sdl->pollPadEvents();
    for (std::size_t i = 0; i < m_feeds.size(); ++i) m_feeds[i]->feed(*this);
    // Applying an event can queue no further events, so the queue is taken whole.
    std::vector<Queued> queue;
    queue.swap(m_queue);
    for (const Queued& e : queue) apply(e);
    // Has to follow the events, because it copies the pad states they have just changed.
    refreshPadKeyCodes();
}

void Input::apply(const Queued& e) {
    switch (e.kind) {
    case Queued::Kind::Key: {
        // Pad key codes are refused because refreshPadKeyCodes rewrites them from m_pads each
        // frame. The range test also keeps the index inside the bitsets.
        if (e.a <= Key::None || e.a > kMaxKeyCode || isPadKeyCode(e.a)) return;
        const auto code = static_cast<std::size_t>(e.a);
        // An edge is recorded only when the state changes, so repeated downs of a held key give no
        // second press. A down and an up in one frame leave the key not held, with both pressed
        // and released set, so a quick tap is not lost.
        if (e.down && !m_held[code]) {
            m_held[code] = true;
            m_pressed[code] = true;
        } else if (!e.down && m_held[code]) {
            m_held[code] = false;
            m_released[code] = true;
        }
        return;
    }
    case Queued::Kind::Pointer:
        // Pointer 0 is the mouse; fingers leave the mouse position alone.
        if (e.pointer.pointerId == 0) m_mousePosition = e.pointer.position;
        m_pointerEvents.push_back(e.pointer);
        return;
    case Queued::Kind::PadConnected:
        if (padById(e.a)) return; // already listed (SDL reports pads present at start twice)
        // A new pad goes to the end of the list with all buttons up and all axes at 0. Later
        // events in the same queue can already address it.
        m_pads.push_back(PadState{e.a, e.name, {}, {}, {}, {}});
        m_engine.log().info("Pad connected: {} (pad {})", e.name, m_pads.size());
        return;
    case Queued::Kind::PadDisconnected: {
        auto it = std::find_if(m_pads.begin(), m_pads.end(), [&](const PadState& p) { return p.deviceId == e.a; });
        if (it == m_pads.end()) return;
        // Logged before the erase, while the iterator still gives the name and the old place.
        m_engine.log().info("Pad disconnected: {} (was pad {})", it->name, it - m_pads.begin() + 1);
        // Later pads move up one place together with their state. A button held on the removed pad
        // simply stops reading as held; no release edge is made for it.
        m_pads.erase(it);
        return;
    }
    case Queued::Kind::PadButton: {
        PadState* p = padById(e.a);
        if (!p || e.b < 0 || e.b >= PadButton::Count) return; // extra buttons are ignored
        const auto b = static_cast<std::size_t>(e.b);
        if (e.down && !p->held[b]) {
            p->held[b] = true;
            p->pressed[b] = true;
        } else if (!e.down && p->held[b]) {
            p->held[b] = false;
            p->released[b] = true;
        }
        return;
    }
    case Queued::Kind::PadAxis: {
        PadState* p = padById(e.a);
        if (!p || e.b < 1 || e.b > PadAxis::Count) return; // extra axes are ignored
        // NaN would pass through clamp unchanged, so non-finite values become 0 first.
        const float v = std::isfinite(e.value) ? std::clamp(e.value, -1.f, 1.f) : 0.f;
        p->axes[static_cast<std::size_t>(e.b - 1)] = v;
        return;
    }
    }
}

// Mirrors the pads into the key-code bitsets, so held() and its siblings need no separate path for
// pad buttons. Rebuilding from scratch keeps the codes right when a pad leaves and the others
// change number.
void Input::refreshPadKeyCodes() {
    // Every frame: the pad codes cleared in one go, then written from the pads.
    static const std::bitset<kMaxKeyCode + 1> keyboardCodes = [] {
        std::bitset<kMaxKeyCode + 1> codes;
        for (KeyCode c = 0; c < Key::JoystickButton0; ++c) codes.set(static_cast<std::size_t>(c));
        return codes;
    }();
    // Codes from JoystickButton0 up are dropped, those below are kept. Without this, a code held
    // last frame would stay set after its pad has gone.
    m_held &= keyboardCodes;
    m_pressed &= keyboardCodes;
    m_released &= keyboardCodes;
    for (std::size_t n = 0; n < m_pads.size(); ++n) {
        const PadState& p = m_pads[n];
        for (int b = 0; b < PadButton::Count; ++b) {
            const auto bi = static_cast<std::size_t>(b);
            const auto any = static_cast<std::size_t>(anyPadButtonKeyCode(b));
            // The shared code is combined with OR, since plain assignment would let an idle pad 2
            // wipe out a button held on pad 1. The pad's own code has one source and is assigned.
            m_held[any] = m_held[any] || p.held[bi];
            m_pressed[any] = m_pressed[any] || p.pressed[bi];
            m_released[any] = m_released[any] || p.released[bi];
            const KeyCode own = padButtonKeyCode(static_cast<int>(n) + 1, b);
            if (own == Key::None) continue; // pads past the eighth have no key codes
            m_held[static_cast<std::size_t>(own)] = p.held[bi];
            m_pressed[static_cast<std::size_t>(own)] = p.pressed[bi];
            m_released[static_cast<std::size_t>(own)] = p.released[bi];
        }
    }
}

// The pointer goes into m_pads, so it is valid only until a pad is added or removed.
PadState* Input::padById(int deviceId) {
    for (PadState& p : m_pads)
        if (p.deviceId == deviceId) return &p;
    return nullptr;
}

int Input::padNumberOf(int deviceId) const {
    for (std::size_t i = 0; i < m_pads.size(); ++i)
        if (m_pads[i].deviceId == deviceId) return static_cast<int>(i) + 1;
    return 0;
}

// The range test comes before the lookup because operator[] of a bitset does no bounds check;
// Key::None and unknown codes read as up.
bool Input::held(KeyCode code) const {
    return !m_cleared && code > Key::None && code <= kMaxKeyCode && m_held[static_cast<std::size_t>(code)];
}
bool Input::pressedThisFrame(KeyCode code) const {
    return !m_cleared && code > Key::None && code <= kMaxKeyCode && m_pressed[static_cast<std::size_t>(code)];
}
bool Input::releasedThisFrame(KeyCode code) const {
    return !m_cleared && code > Key::None && code <= kMaxKeyCode && m_released[static_cast<std::size_t>(code)];
}
bool Input::anyKeyPressedThisFrame() const { return !m_cleared && m_pressed.any(); }

// Pads and axes count from 1, so padAxis(2, 3) reads m_pads[1].axes[2]. A missing pad or axis
// reads as 0.
float Input::padAxis(int pad, int axis) const {
    if (m_cleared || pad < 1 || pad > padCount() || axis < 1 || axis > PadAxis::Count) return 0.f;
    return m_pads[static_cast<std::size_t>(pad - 1)].axes[static_cast<std::size_t>(axis - 1)];
}

// Unlike axes, buttons count from 0 and need no shift of the index.
bool Input::padButton(int pad, int button) const {
    if (m_cleared || pad < 1 || pad > padCount() || button < 0 || button >= PadButton::Count) return false;
    return m_pads[static_cast<std::size_t>(pad - 1)].held[static_cast<std::size_t>(button)];
}

float Input::axis(std::string_view padInputName) const {
    const PadInputName n = PadInputName::parse(padInputName);
    switch (n.kind) {
    case PadInputName::Kind::Axis: return padAxis(n.pad, n.index);
    case PadInputName::Kind::Button: return padButton(n.pad, n.index) ? 1.f : 0.f;
    // Goes through the shared key code, which refreshPadKeyCodes has already merged over the pads.
    case PadInputName::Kind::AnyPadButton: return held(anyPadButtonKeyCode(n.index)) ? 1.f : 0.f;
    case PadInputName::Kind::Invalid: break;
    }
    return 0.f;
}

float Input::filteredAxis(std::string_view padInputName) const {
    const float v = axis(padInputName);
    const float a = std::fabs(v);
    if (a <= kDeadZone) return 0.f;
    // The rest of the travel is stretched to start at 0, so the value does not jump at the edge of
    // the dead zone: 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and -0.595 gives -0.5.
    return std::copysign(std::min(1.f, (a - kDeadZone) / (1.f - kDeadZone)), v);
}

bool Input::button(std::string_view padInputName) const {
    const PadInputName n = PadInputName::parse(padInputName);
    // The magnitude counts, so -0.5 is as active as 0.5, while 0.4 is not. Other kinds go through
    // axis(), which gives them exactly 0 or 1.
    if (n.kind == PadInputName::Kind::Axis) return std::fabs(padAxis(n.pad, n.index)) >= kAxisButtonThreshold;
    return axis(padInputName) != 0.f;
}

// Returns a reference, so a cleared frame needs an empty list that outlives the call.
const std::vector<PointerEvent>& Input::pointerEvents() const {
    static const std::vector<PointerEvent> kNone;
    return m_cleared ? kNone : m_pointerEvents;
}

void Input::queueKey(KeyCode code, bool down) {
    Queued e;
    e.kind = Queued::Kind::Key;
    e.a = code;
    e.down = down;
    m_queue.push_back(std::move(e));
}

void Input::queueMouseButton(int button, bool down, glm::vec2 position) {
    if (button < 0 || button > Key::Mouse6 - Key::Mouse0) return;
    // The pointer event is queued ahead of the key, so the mouse position is up to date once the
    // press of Mouse0 is applied.
    if (button == 0) queuePointer(PointerEvent{down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, position});
    queueKey(Key::Mouse0 + button, down);
}

void Input::queueMouseMove(glm::vec2 position) { queuePointer(PointerEvent{PointerEvent::Kind::Move, 0, position}); }

void Input::queuePointer(const PointerEvent& event) {
    Queued e;
    e.kind = Queued::Kind::Pointer;
    e.pointer = event;
    m_queue.push_back(std::move(e));
}

void Input::queuePadConnected(int deviceId, std::string name) {
    Queued e;
    e.kind = Queued::Kind::PadConnected;
    e.a = deviceId;
    e.name = std::move(name);
    m_queue.push_back(std::move(e));
}

void Input::queuePadDisconnected(int deviceId) {
    Queued e;
    e.kind = Queued::Kind::PadDisconnected;
    e.a = deviceId;
    m_queue.push_back(std::move(e));
}

void Input::queuePadButton(int deviceId, int button, bool down) {
    Queued e;
    e.kind = Queued::Kind::PadButton;
    e.a = deviceId;
    e.b = button;
    e.down = down;
    m_queue.push_back(std::move(e));
}

void Input::queuePadAxis(int deviceId, int axis, float value) {
    Queued e;
    e.kind = Queued::Kind::PadAxis;
    e.a = deviceId;
    e.b = axis;
    e.value = value;
    m_queue.push_back(std::move(e));
}

// Null and repeated feeds are ignored; a feed listed twice would run twice per frame. The list
// does not own its feeds, so one must be removed before it is destroyed.
void Input::addFeed(InputFeed* feed) {
    if (feed && std::find(m_feeds.begin(), m_feeds.end(), feed) == m_feeds.end()) m_feeds.push_back(feed);
}

void Input::removeFeed(InputFeed* feed) { std::erase(m_feeds, feed); }

bool Input::startSdl() {
    if (m_sdl) return true;
    auto backend = std::make_unique<SdlInputBackend>(*this);
    // A backend that fails to start is discarded and m_sdl stays null, so a later call can try
    // again.
    if (!backend->start()) return false;
    m_sdl = std::move(backend);
    return true;
}

// Null is dropped before a backend is made. The backend created for the first event is kept and
// takes the later ones too.
void Input::handleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    if (!m_sdl) m_sdl = std::make_unique<SdlInputBackend>(*this); // keyboard and mouse need no start
    m_sdl->handle(sdlEvent);
}

} // namespace velox
