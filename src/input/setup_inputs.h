#pragma once

#include "engine/core/behaviour.h"
#include "engine/input/key_codes.h"
#include "input/_list_of_inputs.h"
#include "input/_list_of_visualization_objects.h"

#include <memory>
#include <string>
#include <vector>

namespace velox {
class Describe;
class EventSystem;
class Input;
class Object;
class PreferenceStore;
class Text;
} // namespace velox

class DefaultInputsValues;

/// The controls page: each player sees the bindings of one device at a time (keyboard or
/// pad), switches the device, restores the defaults and picks a row to give it a new
/// binding. The page keeps a working copy of all 36 bindings in step with the store and
/// shows it in the rows; the capture of a new binding (waiting for the key or pad input,
/// checking it and storing it) lives in setup_inputs_capture.cpp.
class SetupInputs : public velox::Behaviour {
    VELOX_COMPONENT(SetupInputs)
public:
    static constexpr const char* kKeyboard = "Keyboard";
    static constexpr const char* kGamepad = "Gamepad";
    /// What a row shows while it waits for its new binding.
    static constexpr const char* kPressKey = "press key";

    /// Capture triggers are honoured only while true (the page is open).
    bool b_Enabled = false;
    /// The label of the row being captured.
    velox::Text* m_Text = nullptr;
    /// A capture is in progress.
    bool b_WaitForInputs = false;
    velox::EventSystem* eventSystem = nullptr;
    /// One entry per connected pad i from 0: the pad's name + " : " + i.
    std::vector<std::string> l_gamepadNames;
    /// The device each player sees and edits: "Keyboard" or "Gamepad".
    std::string s_ControllerType = kKeyboard;
    std::string s_ControllerTypeP2 = kKeyboard;
    /// Object name of the row button being captured ("Btn_Acceleration_J1").
    std::string s_currentButtonToModify;
    /// The working copy: entry 0 player 1, entry 1 player 2, nine bindings per device.
    std::vector<_ListOfInputs> ListOfInputs;
    /// The page's widgets: entry 0 player 1, entry 1 player 2.
    std::vector<_ListOfVisualizationObjects> ListOfVisualizationObjects;
    /// Where the defaults come from; the built-in table when not set.
    std::shared_ptr<const DefaultInputsValues> defaultInputsValues;

    // ---- called by the page's controls -----------------------------------------------
    /// Prepares the page when it is opened: fresh copy from the store, keyboard view for
    /// both players. A capture left running is ended first.
    void InitWhenButtonInputsIsPressed();
    void EnableDisabled_SetupInput(bool newBool);
    /// Stops the captures and message timers and empties both message lines. A capture
    /// it interrupts is ended cleanly: flag cleared, navigation on, the row's label back.
    void StopAllCoroutine();
    /// Toggles the device of player index `PlayerNumber` (0 or 1), when enough pads are
    /// connected; acts on the "txt" label of the selected object.
    void ControllerType(int PlayerNumber);
    /// Writes the default bindings and shows them, each player in their own view.
    void DefaultInputsParameters();

    // ---- the page's own steps ---------------------------------------------------------
    void LoadInputsValues();
    void InputsData();
    void InputsNoData();
    /// Shows a player's rows for the keyboard / for the pad; `PlayerNumber` is a player
    /// index (0 or 1) or 2 for both.
    void SwitchInputFromGamepadToDesktop(int PlayerNumber);
    void SwitchInputFromKeyboardToGamepad(int PlayerNumber);
    /// Shows `newText` on `tmpText` for two seconds; a newer message on either line
    /// cancels the pending clearing of an older one.
    void NewTextInfo(velox::Text* tmpText, const std::string& newText);
    /// The first key code pressed during this frame.
    velox::KeyCode FindTheKeyCodeUpdate() const;

    // ---- binding capture (setup_inputs_capture.cpp) -----------------------------------
    /// Starts a capture on the row label `ui_Text` for player `PlayerNumber` (1 or 2).
    void ChangeInput(velox::Text* ui_Text, int PlayerNumber);
    velox::Routine New_Input_Keyboard();
    velox::Routine New_Input_Gamepad();
    void UpdatePlayerPrefsKeyboardInputs(const std::string& _newString);
    /// `gamepadNumber`: the place (from 0) of the pad the input came from.
    void UpdatePlayerPrefsGamepadInputs(const std::string& _newString, int gamepadNumber);
    /// The first key code held now.
    velox::KeyCode FindTheKeyCode() const;

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    // The checks that read the frame's keys run after the interface has handled them,
    // so that a click has already selected the row it landed on.
    velox::Routine IE_AfterInterface();
    void F_CaptureTrigger();
    void F_PadClicksOnPageButtons();

    velox::Input* input() const;
    velox::PreferenceStore& prefs() const;
    velox::Object* selected() const;
    void navigationEvents(bool on);
    void ensureWorkingCopy();
    std::vector<std::string>& list(int player, bool pad);
    bool padView(int playerIndex) const;
    std::string& deviceOf(int playerIndex);
    bool togglePlayerDevice(int playerIndex);
    void showDeviceLabel(int player);
    void showBothInKeyboardView();
    void refreshEachPlayerInOwnView();
    void showBinding(velox::Text* label, int playerIndex, bool pad, int row) const;
    void rebuildGamepadNames();
    int rowCount(int playerIndex) const;
    bool isSelectedRow(int playerIndex, int row) const;

    // ---- capture helpers ----
    void restoreForRefusal(bool pad, const std::string& message);
    void resetRows(bool exceptSelectedAndCaptured);
    void restoreCapturedLabel();
    void endCapture();
    bool findRowOf(const velox::Text* label, int& playerIndex, int& row) const;
    void rememberHeldInputs();
    void forgetReleasedInputs();
    bool heldSinceStart(const std::string& name) const;
    int m_capturePlayer = 0;
    int m_capturePadDevice = 0;
    /// Inputs already held when a pad capture started (the button or click that started
    /// it, a stick resting at full travel): not taken until they have been let go.
    std::vector<std::string> m_heldAtStart;
};
