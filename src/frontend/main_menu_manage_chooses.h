#pragma once

#include "engine/core/behaviour.h"

#include <string>

/// Stores the two choices of the menu's first pages: solo or two players, Arcade or
/// Time Trial. Bound to the buttons with their literal words.
class MainMenuManageChooses : public velox::Behaviour {
    VELOX_COMPONENT(MainMenuManageChooses)
public:
    std::string b_ModeSoloMulti = "Solo";
    std::string b_GameMode = "Arcade";

    /// "Solo" stores 1 human player, "Multi" 2; other words store nothing.
    void Choose_Solo_Or_Multi(std::string newMode);
    /// "Arcade" or "TimeTrial" is stored; other words store nothing.
    void Choose_GameMode(std::string newMode);
};
