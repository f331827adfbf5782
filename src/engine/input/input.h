#pragma once

#include "engine/core/engine_service.h"
#include "engine/input/key_codes.h"
#include "engine/input/pad_layout.h"

#include <glm/glm.hpp>

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velox {

class Engine;
class Input;
class SdlInputBackend;

/// One connected pad as the game sees it (see pad_layout.h for what each axis and
/// button is).
struct PadState {
    int deviceId = 0; ///< the backend's id (SDL instance id; negative for scripted pads)
    std::string name;
    std::array<float, PadAxis::Count> axes{};     ///< index a − 1 holds axis a
    std::array<bool, PadButton::Count> held{};
    std::array<bool, PadButton::Count> pressed{}; ///< went down this frame
    std::array<bool, PadButton::Count> released{};
};

/// A pointer (mouse or finger) going down, up or moving this frame, in window pixels
/// (origin top left, y down). The mouse is pointer 0; fingers are 1 and up.
struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind = Kind::Move;
    int pointerId = 0;
    glm::vec2 position{0.f};
};

/// Something that puts events into the input queue at the start of every frame, before
/// they are applied (the script player).
class InputFeed {
public:
    virtual ~InputFeed() = default;
    virtual void feed(Input& input) = 0;
};

/// The input devices: keys, mouse buttons and pad buttons by key code, pad axes and
/// buttons by name, the connected pads and the pointers. Backends (SDL, scripts) queue
/// events; `beginFrame` rolls the per-frame state and then applies everything queued
/// since the last frame, so readings stay fixed for the whole frame.
class Input : public EngineService {
public:
    /// Half travel: an axis read as a button is active from here on.
    static constexpr float kAxisButtonThreshold = 0.5f;
    /// Dead zone of the filtered reading.
    static constexpr float kDeadZone = 0.19f;

    explicit Input(Engine& engine);
    ~Input() override;

    void beginFrame() override;

    // ---- readings (all read as released / 0 after clearFrame until the next frame) ----
    /// Held now.
    bool held(KeyCode code) const;
    /// Went down during this frame.
    bool pressedThisFrame(KeyCode code) const;
    /// Went up during this frame.
    bool releasedThisFrame(KeyCode code) const;
    /// Some key, mouse button or pad button went down during this frame.
    bool anyKeyPressedThisFrame() const;
    /// Every key reads as up, every axis as 0 and no pointer event is seen for the rest
    /// of this frame (so the press that started something is not read again).
    void clearFrame() { m_cleared = true; }
    bool clearedThisFrame() const { return m_cleared; }

    /// A pad input name read as an axis: an axis gives its raw value (−1..1), a button 1
    /// while held; a name no connected pad provides gives 0.
    float axis(std::string_view padInputName) const;
    /// The same with a dead zone: 0 inside ±kDeadZone, rescaled so full travel is still ±1.
    float filteredAxis(std::string_view padInputName) const;
    /// A pad input name read as a button: a button while held, an axis from half travel.
    bool button(std::string_view padInputName) const;

    /// The connected pads; pad n of the input names is entry n − 1. Pads keep their
    /// places while connected; a pad that goes moves the ones after it up one place.
    const std::vector<PadState>& pads() const { return m_pads; }
    int padCount() const { return static_cast<int>(m_pads.size()); }
    /// Raw reading of axis 1–10 / held state of button 0–19 of pad 1..padCount().
    float padAxis(int pad, int axis) const;
    bool padButton(int pad, int button) const;

    /// Whether the game should offer on-screen touch controls: the platform reported a
    /// touch screen, or the player asked for them on the command line. Off by default.
    /// Mouse presses reach those controls like fingers either way.
    bool touchControls() const { return m_touchControls; }
    void setTouchControls(bool wanted) { m_touchControls = wanted; }

    /// Where the mouse pointer is (window pixels).
    glm::vec2 mousePosition() const { return m_mousePosition; }
    /// Pointer events of this frame, in order.
    const std::vector<PointerEvent>& pointerEvents() const;

    // ---- for backends ----------------------------------------------------------------
    void queueKey(KeyCode code, bool down);
    /// A mouse button (0 left, 1 right, 2 middle, 3–6 extra) at a window position: its
    /// key code (Mouse0..Mouse6) and, for the left button, pointer 0.
    void queueMouseButton(int button, bool down, glm::vec2 position);
    void queueMouseMove(glm::vec2 position);
    void queuePointer(const PointerEvent& event);
    void queuePadConnected(int deviceId, std::string name);
    void queuePadDisconnected(int deviceId);
    void queuePadButton(int deviceId, int button, bool down);
    void queuePadAxis(int deviceId, int axis, float value);
    /// A fresh id for a pad that no device backs (scripts, tests).
    int newVirtualPadId() { return --m_lastVirtualPad; }
    /// Pad list position (1-based) of a device, 0 when not connected.
    int padNumberOf(int deviceId) const;

    /// Feeds run at the start of every beginFrame, in the order added. Not owned.
    void addFeed(InputFeed* feed);
    void removeFeed(InputFeed* feed);

    // ---- SDL -------------------------------------------------------------------------
    /// Opens SDL's game-controller support (no video needed) and lists the pads already
    /// there. Returns false (logged) when SDL cannot start it; keyboard, mouse and
    /// scripts keep working.
    bool startSdl();
    /// One SDL event (an `SDL_Event*`), from whoever pumps SDL's queue (the window).
    void handleSdlEvent(const void* sdlEvent);

    Engine& engine() { return m_engine; }

private:
    struct Queued {
        enum class Kind { Key, Pointer, PadConnected, PadDisconnected, PadButton, PadAxis };
        Kind kind = Kind::Key;
        int a = 0; // key code or device id
        int b = 0; // button or axis
        float value = 0;
        bool down = false;
        std::string name;
        PointerEvent pointer;
    };
    void apply(const Queued& e);
    PadState* padById(int deviceId);
    void refreshPadKeyCodes();

    Engine& m_engine;
    std::vector<Queued> m_queue;
    std::vector<InputFeed*> m_feeds;
    std::bitset<kMaxKeyCode + 1> m_held, m_pressed, m_released;
    std::vector<PadState> m_pads;
    std::vector<PointerEvent> m_pointerEvents;
    glm::vec2 m_mousePosition{0.f};
    bool m_cleared = false;
    bool m_touchControls = false;
    int m_lastVirtualPad = 0;
    std::unique_ptr<SdlInputBackend> m_sdl;
};

} // namespace velox
