// Capturing a new binding on the controls page: the row shows "press key", the page
// waits for the next key (keyboard view) or for the next full-travel axis or button of
// the player's own pad (pad view), checks it, and either stores it or refuses it with a
// short message and puts the row back as it was.
#include "input/setup_inputs.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "input/binding_label.h"
#include "input/check_for_inputs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kKeyboardRoutine = "New_Input_Keyboard";
constexpr const char* kGamepadRoutine = "New_Input_Gamepad";
/// Only the first two pads' axes are ever captured (the two players' pads).
constexpr int kPadsWithCapturedAxes = 2;
constexpr int kAxesPerPad = 10;
constexpr int kSteerLeft = PrefKeys::SlotLeft;
constexpr int kSteerRight = PrefKeys::SlotRight;

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string rowButtonName(int slot, int player) {
    return std::string("Btn_") + PrefKeys::ActionWords[slot] + "_J" + std::to_string(player);
}

/// Menu navigation keeps its own copy of the pad Validate and Pause buttons.
void refreshMenuNavigation(velox::Engine& engine) {
    if (velox::Object* o = engine.find("Check_GamepadInputs"))
        if (auto* navigation = o->getComponent<CheckForInputs>()) navigation->updateInputs();
}

} // namespace

// ---- starting -------------------------------------------------------------------------

void SetupInputs::ChangeInput(velox::Text* ui_Text, int PlayerNumber) {
    // A capture still winding down (the pad routine ends a frame after its input) gives
    // way to the new one.
    stopRoutine(kKeyboardRoutine);
    stopRoutine(kGamepadRoutine);

    m_Text = ui_Text;
    navigationEvents(false);
    b_WaitForInputs = true;
    if (m_Text) m_Text->setText(kPressKey);
    m_capturePlayer = PlayerNumber;

    resetRows(true);
    rebuildGamepadNames();
    velox::Input* in = input();
    rememberHeldInputs();
    // The key, button or click that started the capture is not the new binding.
    if (in) in->clearFrame();

    const std::string* device = PlayerNumber == 1 ? &s_ControllerType : PlayerNumber == 2 ? &s_ControllerTypeP2 : nullptr;
    if (!device) return;
    if (*device == kGamepad) {
        // The pad this capture listens to; if it goes, so does the capture.
        m_capturePadDevice = in && in->padCount() >= PlayerNumber ? in->pads()[static_cast<std::size_t>(PlayerNumber - 1)].deviceId : 0;
        startRoutine(kGamepadRoutine, New_Input_Gamepad());
    } else if (*device == kKeyboard) {
        startRoutine(kKeyboardRoutine, New_Input_Keyboard());
    }
}

// ---- keyboard ------------------------------------------------------------------------

velox::Routine SetupInputs::New_Input_Keyboard() {
    velox::Input* in = input();
    while (!in || !in->anyKeyPressedThisFrame()) co_await velox::nextFrame();

    b_WaitForInputs = false;
    const velox::KeyCode k = FindTheKeyCode();
    const std::string& n = velox::keyCodeName(k);
    bool used = false;
    for (const _ListOfInputs& p : ListOfInputs)
        for (const std::string& s : p.Desktop) used = used || s == n;

    if (used) {
        restoreForRefusal(false, "Key is already used");
    } else if (contains(n, "Button")) {
        restoreForRefusal(false, "Joystick button is not allowed");
    } else if (contains(n, "Mouse")) {
        restoreForRefusal(false, "Mouse button is not allowed");
        if (!selected()) resetRows(false);
    } else if (k == velox::Key::Escape) {
        restoreForRefusal(false, "Input canceled");
    } else {
        if (m_Text) m_Text->setText(BindingLabel(n, m_capturePlayer));
        if (velox::Object* sel = selected()) s_currentButtonToModify = sel->name();
        UpdatePlayerPrefsKeyboardInputs(n);
    }
    restoreCapturedLabel();
    navigationEvents(true);
}

void SetupInputs::UpdatePlayerPrefsKeyboardInputs(const std::string& _newString) {
    for (int p = 1; p <= 2; ++p)
        for (int slot = 0; slot < PrefKeys::ActionCount; ++slot)
            if (s_currentButtonToModify == rowButtonName(slot, p)) {
                prefs().setString(PrefKeys::BindingBySlot(p, false, slot), _newString);
                list(p - 1, false)[slot] = _newString;
            }
}

// ---- pad -----------------------------------------------------------------------------

velox::Routine SetupInputs::New_Input_Gamepad() {
    rebuildGamepadNames();
    for (;;) {
        if (!b_WaitForInputs) {
            restoreCapturedLabel();
            navigationEvents(true);
            co_return;
        }
        velox::Input* in = input();
        // The frame the capture started in reads nothing (not even "let go").
        if (in && in->clearedThisFrame()) {
            co_await velox::nextFrame();
            continue;
        }
        forgetReleasedInputs();
        // Escape cancels whatever pads are (still) connected.
        if (!in || in->held(velox::Key::Escape)) {
            restoreForRefusal(true, "Input canceled");
            b_WaitForInputs = false;
            co_await velox::nextFrame();
            continue;
        }
        // The player's pad went away (or another took its place): nothing to wait for.
        const int p = m_capturePlayer;
        if (in->padCount() < p || in->pads()[static_cast<std::size_t>(p - 1)].deviceId != m_capturePadDevice) {
            b_WaitForInputs = false;
            if (m_Text) {
                int playerIndex = 0, row = 0;
                if (findRowOf(m_Text, playerIndex, row)) showBinding(m_Text, playerIndex, true, row);
            }
            if (p >= 1 && p <= static_cast<int>(ListOfVisualizationObjects.size()))
                NewTextInfo(ListOfVisualizationObjects[static_cast<std::size_t>(p - 1)].Info, "You need to use Joystick " + std::to_string(p));
            co_await velox::nextFrame();
            continue;
        }

        for (int g = 0; g < in->padCount() && b_WaitForInputs; ++g) {
            const std::string pad = "Joystick" + std::to_string(g + 1);
            if (g < kPadsWithCapturedAxes)
                for (int a = 1; a <= kAxesPerPad; ++a) {
                    const std::string name = pad + "Axis" + std::to_string(a);
                    if (heldSinceStart(name)) continue;
                    if (std::fabs(in->axis(name)) == 1.f) {
                        b_WaitForInputs = false;
                        UpdatePlayerPrefsGamepadInputs(name, g);
                    }
                }
            for (velox::KeyCode code : velox::allKeyCodes()) {
                const std::string& name = velox::keyCodeName(code);
                const bool ownButton = name.rfind(pad + "Button", 0) == 0 && name.size() > pad.size() + 6;
                if (!ownButton || !in->held(code) || heldSinceStart(name)) continue;
                b_WaitForInputs = false;
                UpdatePlayerPrefsGamepadInputs(name, g);
            }
        }

        // A click goes on waiting: the message says why it was not taken (not for the
        // click that started the capture, while it is still held).
        const std::string& heldNow = velox::keyCodeName(FindTheKeyCode());
        if (b_WaitForInputs && contains(heldNow, "Mouse") && !heldSinceStart(heldNow)) {
            if (selected()) {
                for (int i = 0; i < static_cast<int>(ListOfVisualizationObjects.size()) && i < 2; ++i) {
                    const auto& widgets = ListOfVisualizationObjects[static_cast<std::size_t>(i)];
                    for (int r = 0; r < static_cast<int>(widgets.Names.size()); ++r) {
                        if (!isSelectedRow(i, r)) continue;
                        if (r < static_cast<int>(widgets.InputNames.size()))
                            showBinding(widgets.InputNames[static_cast<std::size_t>(r)], i, padView(i), r);
                        NewTextInfo(widgets.Info, "Mouse button is not allowed");
                    }
                }
            } else {
                resetRows(false);
            }
        }
        co_await velox::nextFrame();
    }
}

void SetupInputs::UpdatePlayerPrefsGamepadInputs(const std::string& _newString, int gamepadNumber) {
    const velox::Input* in = input();
    const int pads = in ? in->padCount() : 0;
    const std::string from =
        gamepadNumber >= 0 && gamepadNumber < pads
            ? in->pads()[static_cast<std::size_t>(gamepadNumber)].name + " : " + std::to_string(gamepadNumber)
            : std::string();
    bool matched = false;
    for (int a = 1; a <= pads && a <= 2; ++a) {
        const std::size_t i = static_cast<std::size_t>(a - 1);
        if (i >= l_gamepadNames.size() || l_gamepadNames[i] != from) continue;
        for (int slot = 0; slot < PrefKeys::ActionCount; ++slot) {
            if (s_currentButtonToModify != rowButtonName(slot, a)) continue;
            matched = true;
            const bool axis = contains(_newString, "Axis");
            if (slot >= PrefKeys::SlotRespawn && axis) {
                // Respawn and the menu buttons are pressed, never held at an angle.
                NewTextInfo(ListOfVisualizationObjects.size() > i ? ListOfVisualizationObjects[i].Info : nullptr,
                            "You need to use a Joystick button");
                if (m_Text) m_Text->setText(BindingLabel(prefs().getString(PrefKeys::BindingBySlot(a, true, slot), ""), a));
                continue;
            }
            prefs().setString(PrefKeys::BindingBySlot(a, true, slot), _newString);
            list(a - 1, true)[slot] = _newString;
            if (m_Text) m_Text->setText(BindingLabel(_newString, a));
            if ((slot == kSteerLeft || slot == kSteerRight) && axis) {
                // One axis steers both ways.
                const int opposite = slot == kSteerLeft ? kSteerRight : kSteerLeft;
                prefs().setString(PrefKeys::BindingBySlot(a, true, opposite), _newString);
                list(a - 1, true)[opposite] = _newString;
                SwitchInputFromKeyboardToGamepad(a - 1);
            }
        }
    }
    if (!matched) {
        int player = 0;
        for (int i = 0; i < 2 && i < static_cast<int>(ListOfVisualizationObjects.size()); ++i)
            for (int r = 0; r < rowCount(i); ++r)
                if (isSelectedRow(i, r)) player = i + 1;
        restoreForRefusal(true, "You need to use Joystick " + std::to_string(player));
    }
    refreshMenuNavigation(*engine());
}

namespace {

/// An input held at the start of a capture is active while a button (or mouse button) of
/// that name is held, or an axis of that name is at full travel.
bool stillActive(const velox::Input& in, const std::string& name) {
    if (name.find("Axis") != std::string::npos) return std::fabs(in.axis(name)) == 1.f;
    return in.held(velox::keyCodeFromName(name));
}

} // namespace

void SetupInputs::rememberHeldInputs() {
    m_heldAtStart.clear();
    const velox::Input* in = input();
    if (!in) return;
    for (velox::KeyCode code = velox::Key::Mouse0; code <= velox::Key::Mouse6; ++code)
        if (in->held(code)) m_heldAtStart.push_back(velox::keyCodeName(code));
    for (int g = 0; g < in->padCount(); ++g) {
        const std::string pad = "Joystick" + std::to_string(g + 1);
        for (int a = 1; a <= kAxesPerPad && g < kPadsWithCapturedAxes; ++a)
            if (std::fabs(in->axis(pad + "Axis" + std::to_string(a))) == 1.f) m_heldAtStart.push_back(pad + "Axis" + std::to_string(a));
        for (int b = 0; b < velox::kPadButtonCount; ++b)
            if (in->held(velox::padButtonKeyCode(g + 1, b))) m_heldAtStart.push_back(pad + "Button" + std::to_string(b));
    }
}

void SetupInputs::forgetReleasedInputs() {
    const velox::Input* in = input();
    std::erase_if(m_heldAtStart, [in](const std::string& name) { return !in || !stillActive(*in, name); });
}

bool SetupInputs::heldSinceStart(const std::string& name) const {
    return std::find(m_heldAtStart.begin(), m_heldAtStart.end(), name) != m_heldAtStart.end();
}

// ---- refusals and the end of a capture ----------------------------------------------

void SetupInputs::restoreForRefusal(bool pad, const std::string& message) {
    if (!selected()) return;
    for (int i = 0; i < 2 && i < static_cast<int>(ListOfVisualizationObjects.size()); ++i) {
        const auto& widgets = ListOfVisualizationObjects[static_cast<std::size_t>(i)];
        for (int r = 0; r < rowCount(i); ++r) {
            if (!isSelectedRow(i, r)) continue;
            if (r < static_cast<int>(widgets.InputNames.size())) showBinding(widgets.InputNames[static_cast<std::size_t>(r)], i, pad, r);
            NewTextInfo(widgets.Info, message);
        }
    }
}

void SetupInputs::resetRows(bool exceptSelectedAndCaptured) {
    const velox::Object* sel = selected();
    const velox::Object* capturedButton = nullptr;
    if (m_Text && m_Text->object().transform().parent()) capturedButton = &m_Text->object().transform().parent()->object();
    for (int i = 0; i < 2 && i < static_cast<int>(ListOfVisualizationObjects.size()); ++i) {
        const auto& widgets = ListOfVisualizationObjects[static_cast<std::size_t>(i)];
        for (int r = 0; r < static_cast<int>(widgets.Names.size()); ++r) {
            const velox::Object* button = r < static_cast<int>(widgets.Buttons.size()) ? widgets.Buttons[static_cast<std::size_t>(r)] : nullptr;
            if (!button) continue;
            if (exceptSelectedAndCaptured &&
                ((sel && button->name() == sel->name()) || (capturedButton && button->name() == capturedButton->name())))
                continue;
            if (r < static_cast<int>(widgets.InputNames.size())) showBinding(widgets.InputNames[static_cast<std::size_t>(r)], i, padView(i), r);
        }
    }
}

// A refusal restores the rows of the selected object; should the selection have moved
// away during the capture (a click elsewhere), the captured row is put back as well, so
// that no row goes on saying "press key" once nothing is waiting.
void SetupInputs::restoreCapturedLabel() {
    if (!m_Text || m_Text->text != kPressKey) return;
    int playerIndex = 0, row = 0;
    if (findRowOf(m_Text, playerIndex, row)) showBinding(m_Text, playerIndex, padView(playerIndex), row);
}

void SetupInputs::endCapture() {
    b_WaitForInputs = false;
    restoreCapturedLabel();
    navigationEvents(true);
}

bool SetupInputs::findRowOf(const velox::Text* label, int& playerIndex, int& row) const {
    for (int i = 0; i < 2 && i < static_cast<int>(ListOfVisualizationObjects.size()); ++i) {
        const auto& names = ListOfVisualizationObjects[static_cast<std::size_t>(i)].InputNames;
        for (int r = 0; r < static_cast<int>(names.size()) && r < PrefKeys::ActionCount; ++r)
            if (names[static_cast<std::size_t>(r)] == label) {
                playerIndex = i;
                row = r;
                return true;
            }
    }
    return false;
}
