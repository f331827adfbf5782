/*
 * Lets pad and keyboard presses work the menus and open the pause menu. updateInputs copies the
 * Validate and Pause pad bindings of two players out of the preferences, and onFrame compares the
 * names of freshly pressed codes with those copies. It tries Validate on the selected control
 * first, then Pause, then Escape, and returns early once one of the first two takes the press. The
 * copies are refreshed at the start and when the pause menu opens, so a binding changed in between
 * counts only after another call of updateInputs.
 */
#include "input/check_for_inputs.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "common/ui_helpers.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "frontend/menu_manager.h"
#include "frontend/toggle_sound_manager.h"
#include "race/pause_manager.h"

namespace {

constexpr int kPausePage = 0;
/// Ordinary menu buttons carry no tag; remapping rows and the pause button have their own.
constexpr const char* kPauseButtonTag = "btn_Pause";

// A plain substring test: "Joystick1Button16" passes, while "P" and an axis name such as
// "Joystick1Axis5" do not.
bool isPadButtonName(const std::string& name) { return name.find("Button") != std::string::npos; }

} // namespace

void CheckForInputs::describe(velox::Describe& d) {
    d.field("eventSystem", &CheckForInputs::eventSystem);
    d.field("l_gamepadNames", &CheckForInputs::l_gamepadNames);
    d.field("inputValidateJoystick1", &CheckForInputs::inputValidateJoystick1);
    d.field("inputValidateJoystick2", &CheckForInputs::inputValidateJoystick2);
    d.field("inputPauseJoystick1", &CheckForInputs::inputPauseJoystick1);
    d.field("inputPauseJoystick2", &CheckForInputs::inputPauseJoystick2);
    d.field("obj_Result", &CheckForInputs::obj_Result);
    d.field("obj_SaveYourScore", &CheckForInputs::obj_SaveYourScore);
    d.field("btn_Resume", &CheckForInputs::btn_Resume);
    d.operation("updateInputs", &CheckForInputs::updateInputs);
    d.operation("F_OpenMenu", &CheckForInputs::F_OpenMenu);
    d.operation("ClearSelection", &CheckForInputs::ClearSelection);
}

void CheckForInputs::onStart() {
    velox::Object* events = find("EventSystem");
    eventSystem = events ? events->getComponent<velox::EventSystem>() : nullptr;
    if (!eventSystem) engine()->log().warning("Velox Creator : You need an EventSystem gameObject on your scene");
    updateInputs();
}

void CheckForInputs::updateInputs() {
    const velox::PreferenceStore& prefs = GamePrefs(*engine());
    inputValidateJoystick1 = prefs.getString(PrefKeys::BindingBySlot(1, true, PrefKeys::SlotValidate));
    inputPauseJoystick1 = prefs.getString(PrefKeys::BindingBySlot(1, true, PrefKeys::SlotPause));
    inputValidateJoystick2 = prefs.getString(PrefKeys::BindingBySlot(2, true, PrefKeys::SlotValidate));
    inputPauseJoystick2 = prefs.getString(PrefKeys::BindingBySlot(2, true, PrefKeys::SlotPause));
}

velox::KeyCode CheckForInputs::FindTheKeyCodeUpdate() const {
    const velox::Input* input = engine()->service<velox::Input>();
    // The cheap test comes first, so a frame without a new press skips the walk through the key
    // codes.
    if (!input || !input->anyKeyPressedThisFrame()) return velox::Key::None;
    return velox::firstKeyCodeWhere([&](velox::KeyCode code) {
        if (!input->pressedThisFrame(code)) return false;
        const std::string& name = velox::keyCodeName(code);
        return name == inputValidateJoystick1 || name == inputValidateJoystick2;
    });
}

velox::KeyCode CheckForInputs::FindThePauseKeyCodeUpdate() const {
    const velox::Input* input = engine()->service<velox::Input>();
    if (!input || !input->anyKeyPressedThisFrame()) return velox::Key::None;
    return velox::firstKeyCodeWhere([&](velox::KeyCode code) {
        if (!input->pressedThisFrame(code)) return false;
        const std::string& name = velox::keyCodeName(code);
        // "P" is fixed here, so the keyboard can pause whatever the two players have bound.
        return name == inputPauseJoystick1 || name == inputPauseJoystick2 || name == "P";
    });
}

void CheckForInputs::onFrame() {
    const velox::Input* input = engine()->service<velox::Input>();
    if (!input) return;
    // Without an event system nothing counts as selected: Validate is skipped and pausing stays
    // allowed.
    velox::Object* selected = eventSystem ? eventSystem->selected() : nullptr;

    // 1. Validate: a player's pad button presses the selected ordinary button.
    if (input->anyKeyPressedThisFrame() && selected && selected->compareTag(velox::Object::kUntagged)) {
        const std::string n = velox::keyCodeName(FindTheKeyCodeUpdate());
        if (isPadButtonName(n)) {
            handleValidate(n);
            // Returns even when handleValidate found no matching connected pad, so the same press
            // is not tried as Pause as well.
            return;
        }
    }

    // 2. Pause: with nothing selected or the pause button selected, "P" or a pad Pause button.
    const velox::KeyCode q = FindThePauseKeyCodeUpdate();
    // A Pause binding that names some other keyboard key is found by the search but dropped here:
    // with "H" stored, q is H and pauseKey stays false.
    const bool pauseKey = q == velox::Key::P || isPadButtonName(velox::keyCodeName(q));
    // Any other selected control blocks the pause keys, which is why ClearSelection has to run
    // when play resumes.
    const bool mayPause = !selected || selected->compareTag(kPauseButtonTag);
    if (mayPause && pauseKey) {
        // 3. Never over the results board or the score entry.
        if (!pauseBlocked()) F_OpenMenu();
        // Leaves even when the pause was blocked, so Escape pressed in the same frame is not
        // looked at.
        return;
    }

    // Escape, in a race: opens the pause menu, or resumes through its resume control.
    if (input->pressedThisFrame(velox::Key::Escape) && find("PauseManager")) {
        // Escape ignores the selection, unlike the pause keys. It goes through the resume
        // control's own click, so whatever is attached to that control runs as well.
        if (pausePageShowing()) btn_Resume->invokeClick();
        else if (!pauseBlocked()) F_OpenMenu();
    }
}

// Needs a selected object and an event system, neither of which is checked again here; onFrame
// calls it only with a selection, which can only come from an event system.
bool CheckForInputs::handleValidate(const std::string& n) {
    const velox::Input& input = *engine()->service<velox::Input>();
    l_gamepadNames.clear();
    for (int i = 0; i < input.padCount(); ++i)
        l_gamepadNames.push_back(input.pads()[static_cast<std::size_t>(i)].name + " : " + std::to_string(i));
    // Only a pad that is connected: pad 2's button does nothing with one pad.
    for (int i = 0; i < input.padCount(); ++i) {
        for (int b = 0; b < velox::kPadButtonCount; ++b) {
            // Key codes number pads from 1 and the list from 0: "Joystick2Button16" matches at i =
            // 1, b = 16, which is reached only with two pads connected.
            if (n != velox::keyCodeName(velox::padButtonKeyCode(i + 1, b))) continue;
            velox::Object* selected = eventSystem->selected();
            // Navigation events stay off while the control reacts. Each branch below must fall
            // through to the line that turns them on again; a return in between would leave them
            // off.
            eventSystem->setSendNavigationEvents(false);
            // The object named "Mute" is handled by its sound component alone; a Button on it is
            // not clicked from here.
            if (selected->name() == "Mute") {
                if (auto* sound = selected->getComponent<ToggleSoundManager>()) sound->GamePadMuteUnMuteSound();
            } else if (auto* button = selected->getComponent<velox::Button>()) {
                button->invokeClick();
            } else if (auto* control = selected->getComponent<velox::Selectable>(); control && control->isInteractable()) {
                // A toggle or the letter wheel: pressed as the keyboard's submit would.
                control->handleSubmit();
            }
            eventSystem->setSendNavigationEvents(true);
            return true;
        }
    }
    return false;
}

// With neither panel assigned nothing blocks the pause; with both, either one showing is enough.
bool CheckForInputs::pauseBlocked() const {
    if (!obj_Result && !obj_SaveYourScore) return false;
    if (obj_Result && obj_SaveYourScore) return obj_Result->activeInHierarchy() || obj_SaveYourScore->activeInHierarchy();
    return true; // only one of the two panels assigned
}

bool CheckForInputs::pausePageShowing() const { return btn_Resume && btn_Resume->object().activeInHierarchy(); }

void CheckForInputs::F_OpenMenu() {
    // Reloads the bindings first, so a change made since the last load applies from here on.
    updateInputs();
    if (velox::Object* canvas = find("Canvas_MainMenu")) {
        if (auto* pages = canvas->getComponent<Menu_Manager>()) pages->GoToOtherPageWithHisNumber(kPausePage);
        if (velox::Object* sound = find("btn_Sound"); sound && eventSystem) {
            SelectControl(*eventSystem, sound);
            if (auto* module = eventSystem->object().getComponent<velox::InputModule>())
                SetSubmitInputName(*module, velox::InputModule::kSubmit);
        }
    }
    // Runs whether or not the menu canvas was found, so a scene without that menu still pauses.
    if (velox::Object* pause = find("PauseManager"))
        if (auto* manager = pause->getComponent<PauseManager>()) manager->PauseGame();
}

void CheckForInputs::ClearSelection() {
    if (eventSystem) SelectControl(*eventSystem, nullptr);
}
