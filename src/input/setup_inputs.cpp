/*
 * Runs the page where two players view and rebind their controls. The preference store holds the
 * bindings; ListOfInputs is the working copy that LoadInputsValues fills from it, and the row
 * labels are drawn from that copy. A routine looks once a frame at new presses and the selected
 * object's tag, then starts a capture or handles a pad click on a page button. Each player has a
 * view, keyboard or pad, that decides which list is shown and whether the last three rows appear.
 * b_WaitForInputs marks a running capture, which hiding, reopening or stopping the page ends.
 */
#include "input/setup_inputs.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "input/binding_label.h"
#include "input/default_bindings.h"
#include "input/default_inputs_values.h"

namespace {

// The selected object's tag decides which per-frame check acts: this one lets a press start a
// capture, the next lets a pad press work a page button.
constexpr const char* kRemapTag = "btnRemapInput";
constexpr const char* kNavigationTag = "btnNavigationInputMenu";
constexpr double kMessageSeconds = 2.0;
// Routines are started, stopped and looked up by these names, so both sides must use the same
// constant.
constexpr const char* kMessageRoutine = "IE_NewTextInfo";
constexpr const char* kAfterInterfaceRoutine = "IE_AfterInterface";

/// The rows of the pad-only actions (Validate, Back, Pause): the last three.
bool padOnlyRow(int row, int rowCount) { return row >= rowCount - 3; }

// Counts players from 1, unlike the index used for the lists: player 2 gives
// "Btn_Choose_Controller_J2".
std::string chooseControllerName(int player) { return "Btn_Choose_Controller_J" + std::to_string(player); }

void setShown(velox::Object* o, bool shown) {
    if (o) o->setActive(shown);
}

// Gives nullptr for an index outside the list, so a page with fewer widgets than rows just skips
// the missing ones.
template <typename T>
T* entry(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}

// The parameters are copied into the coroutine frame, so the wait does not depend on the caller's
// locals; the label itself must still exist when the time is up.
velox::Routine messageRoutine(velox::Text* label, double seconds) {
    co_await velox::waitSeconds(seconds);
    if (label) label->setText("");
}

} // namespace

void SetupInputs::describe(velox::Describe& d) {
    d.field("b_Enabled", &SetupInputs::b_Enabled);
    d.field("s_ControllerType", &SetupInputs::s_ControllerType);
    d.field("s_ControllerTypeP2", &SetupInputs::s_ControllerTypeP2);
    d.field("ListOfInputs", &SetupInputs::ListOfInputs);
    d.field("ListOfVisualizationObjects", &SetupInputs::ListOfVisualizationObjects);
    d.field("defaultInputsValues", &SetupInputs::defaultInputsValues);
    d.operation("InitWhenButtonInputsIsPressed", &SetupInputs::InitWhenButtonInputsIsPressed);
    d.operation("EnableDisabled_SetupInput", &SetupInputs::EnableDisabled_SetupInput);
    d.operation("StopAllCoroutine", &SetupInputs::StopAllCoroutine);
    d.operation("ControllerType", &SetupInputs::ControllerType);
    d.operation("DefaultInputsParameters", &SetupInputs::DefaultInputsParameters);
}

// ---- start and opening --------------------------------------------------------------

void SetupInputs::onStart() {
    ensureWorkingCopy();
    velox::Object* es = find("EventSystem");
    eventSystem = es ? es->getComponent<velox::EventSystem>() : nullptr;
    if (!eventSystem) engine()->log().warning("Velox Creator : You need an EventSystem gameObject on your scene");

    // The marker key tells whether bindings were stored before. Without it the defaults are
    // written to the store and then loaded, so both paths end with a filled working copy.
    if (prefs().hasKey(PrefKeys::BindingsMarker()))
        LoadInputsValues();
    else
        DefaultInputsParameters();

    showBothInKeyboardView();
    startRoutine(kAfterInterfaceRoutine, IE_AfterInterface());
}

void SetupInputs::onEnable() {
    // Disabling the page ends its routines, so the frame loop is started again here. Before
    // onStart has run there is nothing to restart, and the running check prevents a second loop
    // that would handle each press twice.
    if (hasStarted() && !isRoutineRunning(kAfterInterfaceRoutine)) startRoutine(kAfterInterfaceRoutine, IE_AfterInterface());
}

void SetupInputs::onDisable() {
    // Hiding the page ends its routines; a capture must not outlive them half-done.
    if (b_WaitForInputs) endCapture();
}

void SetupInputs::InitWhenButtonInputsIsPressed() {
    // A running capture is ended before the working copy beneath it is reloaded.
    if (b_WaitForInputs) endCapture();
    ensureWorkingCopy();
    LoadInputsValues();
    showBothInKeyboardView();
}

// The page always starts and opens in keyboard view for both players.
void SetupInputs::showBothInKeyboardView() {
    s_ControllerType = kKeyboard;
    s_ControllerTypeP2 = kKeyboard;
    showDeviceLabel(1);
    showDeviceLabel(2);
    // 2 stands for both players here; 0 and 1 pick a single one.
    SwitchInputFromGamepadToDesktop(2);
}

void SetupInputs::EnableDisabled_SetupInput(bool newBool) { b_Enabled = newBool; }

// Leaves the per-frame routine running; that one is held back from captures by b_Enabled instead.
void SetupInputs::StopAllCoroutine() {
    stopRoutine("New_Input_Keyboard");
    stopRoutine("New_Input_Gamepad");
    stopRoutine(kMessageRoutine);
    if (b_WaitForInputs) endCapture();
    // The stopped message routine can no longer clear its line, so the lines are emptied by hand.
    for (const auto& player : ListOfVisualizationObjects)
        if (player.Info) player.Info->setText("");
}

// ---- loading and defaults -------------------------------------------------------------

void SetupInputs::LoadInputsValues() {
    ensureWorkingCopy();
    velox::PreferenceStore& store = prefs();
    for (int i = 0; i < 2; ++i)
        for (int slot = 0; slot < PrefKeys::ActionCount; ++slot) {
            // A missing key loads as an empty string, which the label shows as "-". Store keys
            // count players from 1, the working copy from 0.
            list(i, false)[slot] = store.getString(PrefKeys::BindingBySlot(i + 1, false, slot), "");
            list(i, true)[slot] = store.getString(PrefKeys::BindingBySlot(i + 1, true, slot), "");
        }
}

// Overwrites the stored bindings of both players at once, with the asset's values if there is an
// asset and the built-in table otherwise. Each player's chosen view is kept.
void SetupInputs::DefaultInputsParameters() {
    if (defaultInputsValues)
        InputsData();
    else
        InputsNoData();
    refreshEachPlayerInOwnView();
}

// The race manager's writers put the same values in the same order; the working copy
// then takes exactly what was written, the empty strings included.
void SetupInputs::InputsData() {
    WriteDefaultBindingsFromAsset(prefs(), *defaultInputsValues);
    LoadInputsValues();
}

void SetupInputs::InputsNoData() {
    WriteBuiltInDefaultBindings(prefs());
    LoadInputsValues();
}

void SetupInputs::refreshEachPlayerInOwnView() {
    for (int i = 0; i < 2; ++i) {
        if (padView(i))
            SwitchInputFromKeyboardToGamepad(i);
        else
            SwitchInputFromGamepadToDesktop(i);
    }
}

// ---- devices and views ----------------------------------------------------------------

void SetupInputs::ControllerType(int PlayerNumber) {
    // Takes the player's index, 0 or 1. The check matters because deviceOf treats everything but 0
    // as the second player.
    if (PlayerNumber != 0 && PlayerNumber != 1) return;
    if (!togglePlayerDevice(PlayerNumber)) return;
    // Writes to the label under the selected control, so the button that calls this must hold the
    // selection.
    if (velox::Object* sel = selected()) {
        if (velox::Object* txt = sel->findChild("txt"))
            if (auto* label = txt->getComponent<velox::Text>()) label->setText(deviceOf(PlayerNumber));
    }
}

bool SetupInputs::togglePlayerDevice(int playerIndex) {
    velox::Input* in = input();
    // Player 2, index 1, needs two connected pads, since pads are matched to players by count.
    // False tells the caller that the view did not change and the label can stay.
    if (!in || in->padCount() < playerIndex + 1) return false;
    std::string& device = deviceOf(playerIndex);
    if (device == kKeyboard) {
        device = kGamepad;
        SwitchInputFromKeyboardToGamepad(playerIndex);
    } else {
        device = kKeyboard;
        SwitchInputFromGamepadToDesktop(playerIndex);
    }
    return true;
}

void SetupInputs::SwitchInputFromGamepadToDesktop(int PlayerNumber) {
    for (int i = 0; i < static_cast<int>(ListOfVisualizationObjects.size()) && i < 2; ++i) {
        if (PlayerNumber != 2 && PlayerNumber != i) continue;
        const auto& widgets = ListOfVisualizationObjects[static_cast<std::size_t>(i)];
        const int rows = rowCount(i);
        for (int r = 0; r < rows; ++r) {
            showBinding(entry(widgets.InputNames, r), i, false, r);
            // With nine rows these are rows 6, 7 and 8. They have no use in keyboard view, so the
            // title, button and shadow are hidden together.
            if (padOnlyRow(r, rows) && entry(widgets.Buttons, r)) {
                if (velox::Text* title = entry(widgets.Names, r)) setShown(&title->object(), false);
                setShown(entry(widgets.Buttons, r), false);
                setShown(entry(widgets.Shadow, r), false);
            }
        }
    }
}

void SetupInputs::SwitchInputFromKeyboardToGamepad(int PlayerNumber) {
    for (int i = 0; i < static_cast<int>(ListOfVisualizationObjects.size()) && i < 2; ++i) {
        if (PlayerNumber != 2 && PlayerNumber != i) continue;
        const auto& widgets = ListOfVisualizationObjects[static_cast<std::size_t>(i)];
        const int rows = rowCount(i);
        for (int r = 0; r < rows; ++r) {
            // Undoes exactly what the keyboard view hides; a widget added to one switch must be
            // added to the other.
            if (padOnlyRow(r, rows) && entry(widgets.Buttons, r)) {
                if (velox::Text* title = entry(widgets.Names, r)) setShown(&title->object(), true);
                setShown(entry(widgets.Buttons, r), true);
                setShown(entry(widgets.Shadow, r), true);
            }
            showBinding(entry(widgets.InputNames, r), i, true, r);
        }
    }
}

void SetupInputs::showDeviceLabel(int player) {
    if (velox::Object* button = find(chooseControllerName(player)))
        if (velox::Object* txt = button->findChild("txt"))
            if (auto* label = txt->getComponent<velox::Text>()) label->setText(deviceOf(player - 1));
}

// ---- messages -------------------------------------------------------------------------

void SetupInputs::NewTextInfo(velox::Text* tmpText, const std::string& newText) {
    // Stopped by name: a newer message on either line cancels the older one's clearing.
    stopRoutine(kMessageRoutine);
    if (!tmpText) return;
    tmpText->setText(newText);
    startRoutine(kMessageRoutine, messageRoutine(tmpText, kMessageSeconds));
}

// ---- every frame ----------------------------------------------------------------------

velox::Routine SetupInputs::IE_AfterInterface() {
    for (;;) {
        // Waiting comes first, so no press is examined in the step that starts the routine.
        co_await velox::nextFrame();
        F_CaptureTrigger();
        F_PadClicksOnPageButtons();
    }
}

void SetupInputs::F_CaptureTrigger() {
    // This flag holds back captures alone; pad clicks on the page buttons do not depend on it.
    if (!b_Enabled) return;
    const velox::KeyCode k = FindTheKeyCodeUpdate();
    if (k == velox::Key::None) return;
    const std::string& name = velox::keyCodeName(k);
    const bool padButton = name.find("Button") != std::string::npos;
    const bool mouse = name.find("Mouse") != std::string::npos;
    const bool enter = k == velox::Key::Return;
    for (int player = 1; player <= 2; ++player) {
        velox::Object* sel = selected();
        // Checked anew for each player: if player 1's turn sets b_WaitForInputs, the loop ends
        // before player 2 can start another capture.
        if (b_WaitForInputs || !sel || !sel->compareTag(kRemapTag)) return;
        // The row's owner is read from its object name, which must contain "J1" or "J2".
        if (sel->name().find("J" + std::to_string(player)) == std::string::npos) continue;
        const std::string& device = deviceOf(player - 1);
        // Return or the mouse starts a capture in either view, a pad button only in pad view. A
        // pad press on a keyboard row therefore does nothing here.
        const bool start = ((padButton || enter || mouse) && device == kGamepad) ||
                           ((enter || mouse) && device == kKeyboard);
        if (!start) continue;
        s_currentButtonToModify = sel->name();
        velox::Object* txt = sel->findChild("txt");
        ChangeInput(txt ? txt->getComponent<velox::Text>() : nullptr, player);
    }
}

void SetupInputs::F_PadClicksOnPageButtons() {
    velox::Input* in = input();
    if (!in || !in->anyKeyPressedThisFrame()) return;
    // Lets only pad presses through; keyboard and mouse presses on these buttons are not handled
    // here.
    if (velox::keyCodeName(FindTheKeyCodeUpdate()).find("Joystick") == std::string::npos) return;
    velox::Object* sel = selected();
    if (!sel || !sel->compareTag(kNavigationTag)) return;
    for (int player = 1; player <= 2; ++player) {
        if (sel->name() != chooseControllerName(player)) continue;
        // Each path that turns navigation events off turns them on again before it leaves. An
        // early return between the two calls would leave menu navigation dead.
        navigationEvents(false);
        if (togglePlayerDevice(player - 1)) showDeviceLabel(player);
        navigationEvents(true);
        return;
    }
    if (sel->name() == "Btn_DefaultValue") {
        navigationEvents(false);
        DefaultInputsParameters();
        navigationEvents(true);
    }
}

// Reports a code only in the frame it goes down, so one press triggers one action.
velox::KeyCode SetupInputs::FindTheKeyCodeUpdate() const {
    const velox::Input* in = input();
    if (!in) return velox::Key::None;
    return velox::firstKeyCodeWhere([in](velox::KeyCode c) { return in->pressedThisFrame(c); });
}

// Reports a code for as long as it is held, so a caller that polls it sees the same press again
// and again.
velox::KeyCode SetupInputs::FindTheKeyCode() const {
    const velox::Input* in = input();
    if (!in) return velox::Key::None;
    return velox::firstKeyCodeWhere([in](velox::KeyCode c) { return in->held(c); });
}

// ---- small helpers --------------------------------------------------------------------

velox::Input* SetupInputs::input() const { return engine() ? engine()->service<velox::Input>() : nullptr; }

velox::PreferenceStore& SetupInputs::prefs() const { return GamePrefs(*engine()); }

// Without an event system nothing is selected, and both per-frame checks then do nothing.
velox::Object* SetupInputs::selected() const { return eventSystem ? eventSystem->selected() : nullptr; }

void SetupInputs::navigationEvents(bool on) {
    if (eventSystem) eventSystem->setSendNavigationEvents(on);
}

void SetupInputs::ensureWorkingCopy() {
    // Two players of nine bindings per device, whatever the page was given.
    ListOfInputs.resize(2);
    // resize keeps the entries already there, adds empty strings for missing ones and cuts off
    // extras, so slots can be indexed directly afterwards.
    for (_ListOfInputs& p : ListOfInputs) {
        p.Desktop.resize(PrefKeys::ActionCount);
        p.Gamepad.resize(PrefKeys::ActionCount);
    }
}

// Checks no range, so ensureWorkingCopy must have run. The reference points into ListOfInputs and
// must not be kept across a change of its size.
std::vector<std::string>& SetupInputs::list(int playerIndex, bool pad) {
    _ListOfInputs& p = ListOfInputs[static_cast<std::size_t>(playerIndex)];
    return pad ? p.Gamepad : p.Desktop;
}

bool SetupInputs::padView(int playerIndex) const {
    return (playerIndex == 0 ? s_ControllerType : s_ControllerTypeP2) == kGamepad;
}

std::string& SetupInputs::deviceOf(int playerIndex) { return playerIndex == 0 ? s_ControllerType : s_ControllerTypeP2; }

void SetupInputs::showBinding(velox::Text* label, int playerIndex, bool pad, int row) const {
    if (!label || row < 0 || row >= PrefKeys::ActionCount || playerIndex >= static_cast<int>(ListOfInputs.size())) return;
    const _ListOfInputs& p = ListOfInputs[static_cast<std::size_t>(playerIndex)];
    const std::vector<std::string>& values = pad ? p.Gamepad : p.Desktop;
    // A missing entry is shown like an empty one. BindingLabel counts players from 1, and with
    // that number it marks a binding that sits on another player's pad.
    label->setText(BindingLabel(row < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(row)] : "",
                                playerIndex + 1));
}

void SetupInputs::rebuildGamepadNames() {
    // Built afresh each time, so pads that have gone leave no entry; a first pad called "Pad"
    // becomes "Pad : 0".
    l_gamepadNames.clear();
    if (const velox::Input* in = input())
        for (int i = 0; i < in->padCount(); ++i)
            l_gamepadNames.push_back(in->pads()[static_cast<std::size_t>(i)].name + " : " + std::to_string(i));
}

int SetupInputs::rowCount(int playerIndex) const {
    if (playerIndex < 0 || playerIndex >= static_cast<int>(ListOfVisualizationObjects.size())) return 0;
    const int n = static_cast<int>(ListOfVisualizationObjects[static_cast<std::size_t>(playerIndex)].Names.size());
    // The titles set the number of rows, capped at the number of action slots so that a row can
    // serve as a slot index. An unknown player has no rows, so loops over them do nothing.
    return n < PrefKeys::ActionCount ? n : PrefKeys::ActionCount;
}

// Compares names, not pointers, so row buttons need distinct names. The player index must be
// valid, while a row outside the list just gives false.
bool SetupInputs::isSelectedRow(int playerIndex, int row) const {
    const velox::Object* sel = selected();
    const velox::Object* button = entry(ListOfVisualizationObjects[static_cast<std::size_t>(playerIndex)].Buttons, row);
    return sel && button && button->name() == sel->name();
}
