#pragma once

#include "engine/core/behaviour.h"
#include "engine/input/key_codes.h"

#include <string>
#include <vector>

namespace velox {
class Button;
class EventSystem;
class Object;
} // namespace velox

/// Menu navigation by the players' own pad bindings, on the object
/// "Check_GamepadInputs": a player's pad Validate button presses the selected menu
/// button, and a pad Pause button or the "P" key opens the pause menu. Escape opens the
/// pause menu in a race too, and closes it again through its resume control.
class CheckForInputs : public velox::Behaviour {
    VELOX_COMPONENT(CheckForInputs)
public:
    velox::EventSystem* eventSystem = nullptr;
    /// One entry per connected pad: its name + " : " + its place from 0.
    std::vector<std::string> l_gamepadNames;
    std::string inputValidateJoystick1;
    std::string inputValidateJoystick2;
    std::string inputPauseJoystick1;
    std::string inputPauseJoystick2;
    /// The results board and the score-entry panel: while one shows, nothing pauses.
    velox::Object* obj_Result = nullptr;
    velox::Object* obj_SaveYourScore = nullptr;
    /// The pause page's resume control, which Escape presses while it shows (optional).
    velox::Button* btn_Resume = nullptr;

    void onStart() override;
    void onFrame() override;

    /// Reloads the pad Validate and Pause bindings of both players from the store.
    void updateInputs();
    /// The first code pressed this frame named like a player's pad Validate binding.
    velox::KeyCode FindTheKeyCodeUpdate() const;
    /// The first code pressed this frame named like a pad Pause binding or "P".
    velox::KeyCode FindThePauseKeyCodeUpdate() const;
    /// Opens the pause menu: page 0 with the sound control selected, then pauses the race.
    void F_OpenMenu();
    /// Gives up the menu selection, so that the pause keys work again once play resumes
    /// (the resume control calls it).
    void ClearSelection();

private:
    /// A Validate press on pad button `name` ("Joystick2Button16"): true when it was one.
    bool handleValidate(const std::string& name);
    bool pauseBlocked() const;
    bool pausePageShowing() const;
};
