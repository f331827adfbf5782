/*
 * Plays a timed list of input commands into Input's queue. The constructor registers the player as
 * a feed and the destructor takes it out again. Each feed() call first lets go of what the
 * previous call pressed, then hands run() the pending commands whose frame or time has come.
 * m_done and m_remaining track what has run, while m_releases carries the second half of a press
 * over to the next call. Window and quit commands go to the display or the engine instead of the
 * queue.
 */
#include "engine/input/input_script_player.h"

#include "engine/core/engine.h"
#include "engine/services/application.h"
#include "engine/services/display_control.h"

#include <fmt/format.h>

#include <memory>

namespace velox {

InputScriptPlayer::InputScriptPlayer(Engine& engine, InputScript script)
    : m_engine(engine), m_input(engine.service<Input>()), m_script(std::move(script)) {
    // One flag per command, at the same index; m_remaining is the number of flags still false, so
    // the two must change together.
    m_done.assign(m_script.commands.size(), false);
    m_remaining = m_script.commands.size();
    if (!m_input) {
        m_engine.log().error("{}: no input service to play the script into", m_script.source);
        return;
    }
    m_input->addFeed(this);
}

// The stored Input pointer is used here, so Input has to outlive the player.
InputScriptPlayer::~InputScriptPlayer() {
    if (m_input) m_input->removeFeed(this);
}

void InputScriptPlayer::feed(Input& input) {
    // Releases go first, so a key pressed in one call stays down until the next, and a new press
    // of the same key in this call lands after its release.
    for (const Release& r : m_releases) {
        if (r.pad) input.queuePadButton(r.id, r.index, false);
        else if (isMouseKeyCode(r.id)) input.queueMouseButton(r.id - Key::Mouse0, false, m_mouseKnown ? m_mouse : input.mousePosition());
        else input.queueKey(r.id, false);
    }
    // Cleared before run() adds new entries, which must wait for the next call, and before the
    // return below, so that a press by the last command still gets its release.
    m_releases.clear();
    if (m_remaining == 0) return;
    const auto frame = m_engine.frameCount();
    const double now = m_engine.clock().realTime();
    // Scans the whole list because frame and time stamps can be mixed: a command that is not due
    // says nothing about later ones. Commands due together run in script order.
    for (std::size_t i = 0; i < m_script.commands.size(); ++i) {
        if (m_done[i]) continue;
        const InputScriptCommand& c = m_script.commands[i];
        // The small tolerance absorbs rounding in the clock: ten steps of 0.1 add up to
        // 0.9999999999999999, which still counts as reaching a stamp of 1.0.
        if (c.byFrame ? frame < c.frame : now + 1e-9 < c.seconds) continue;
        // Marked whatever run() makes of it, so a line skipped with a warning is not tried again.
        m_done[i] = true;
        --m_remaining;
        run(input, c);
    }
}

void InputScriptPlayer::run(Input& input, const InputScriptCommand& c) {
    using K = InputScriptCommand::Kind;
    using A = InputScriptCommand::Action;
    auto padId = [&](int pad) -> int {
        // Scripts count pads from 1 in the order of input.pads(): pad 2 is pads()[1].
        if (pad >= 1 && pad <= input.padCount()) return input.pads()[static_cast<std::size_t>(pad - 1)].deviceId;
        m_engine.log().warning("{}:{}: no pad {} is connected; line skipped", m_script.source, c.line, pad);
        return 0;
    };
    switch (c.kind) {
    case K::Key:
        if (isMouseKeyCode(c.key))
            input.queueMouseButton(c.key - Key::Mouse0, c.action != A::Up, m_mouseKnown ? m_mouse : input.mousePosition());
        else input.queueKey(c.key, c.action != A::Up);
        // Press is a down now and an up at the next feed(); Down leaves no release behind.
        if (c.action == A::Press) m_releases.push_back({false, c.key, 0});
        return;
    case K::PadConnect: input.queuePadConnected(input.newVirtualPadId(), c.name); return;
    case K::PadDisconnect:
        if (int id = padId(c.pad)) input.queuePadDisconnected(id);
        return;
    case K::PadButton:
        if (int id = padId(c.pad)) {
            input.queuePadButton(id, c.index, c.action != A::Up);
            if (c.action == A::Press) m_releases.push_back({true, id, c.index});
        }
        return;
    case K::PadAxis:
        if (int id = padId(c.pad)) input.queuePadAxis(id, c.index, c.value);
        return;
    case K::Pointer: {
        // "pointer up" without a position lets go where the script last put the mouse.
        const glm::vec2 at = c.index >= 0 ? c.position : m_mouseKnown ? m_mouse : input.mousePosition();
        // Kept even when it came from the real mouse, so later mouse buttons in the script land on
        // the same spot.
        m_mouse = at;
        m_mouseKnown = true;
        if (c.action == A::Move) input.queueMouseMove(at);
        else input.queueMouseButton(0, c.action == A::Down, at);
        return;
    }
    case K::Touch: {
        const auto kind = c.action == A::Down ? PointerEvent::Kind::Down : c.action == A::Up ? PointerEvent::Kind::Up : PointerEvent::Kind::Move;
        input.queuePointer(PointerEvent{kind, c.index, c.position});
        return;
    }
    case K::WindowSize:
    case K::WindowMinimise:
    case K::WindowRestore: {
        auto* app = m_engine.service<Application>();
        DisplayControl* display = app ? &app->display() : nullptr;
        // A missing Application and a display call that returns false both end in the warning
        // below.
        const bool done = display && (c.kind == K::WindowSize       ? display->resizeWindow(static_cast<int>(c.position.x), static_cast<int>(c.position.y))
                                      : c.kind == K::WindowMinimise ? display->minimiseWindow()
                                                                    : display->restoreWindow());
        if (!done) m_engine.log().warning("{}:{}: there is no window here; line skipped", m_script.source, c.line);
        else m_engine.log().info("{}:{}: window {}", m_script.source, c.line,
                                 c.kind == K::WindowSize ? fmt::format("size {}x{}", c.position.x, c.position.y)
                                 : c.kind == K::WindowMinimise ? std::string("minimised") : std::string("restored"));
        return;
    }
    case K::Quit:
        m_engine.log().info("{}:{}: quit", m_script.source, c.line);
        m_engine.requestQuit(c.index);
        return;
    }
}

bool playInputScript(Engine& engine, const std::string& path, std::string& error) {
    // Checked here as well as in the constructor, which can only log; this way the caller gets the
    // reason in `error`.
    if (!engine.service<Input>()) {
        error = path + ": no input service to play the script into";
        return false;
    }
    auto script = loadInputScript(path, error);
    if (!script) return false;
    engine.setService(std::make_unique<InputScriptPlayer>(engine, std::move(*script)));
    return true;
}

} // namespace velox
