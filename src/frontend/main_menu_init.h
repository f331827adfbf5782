#pragma once

#include "engine/core/behaviour.h"

#include <string>

namespace velox {
class EventSystem;
class Object;
} // namespace velox
class Menu_Manager;

/// Opens the main menu on the right page: the hub normally, the track page after a race;
/// gives keyboard and pad focus to that page's first widget and shows the leaderboard or
/// the difficulty widgets by game mode.
class MainMenuInit : public velox::Behaviour {
    VELOX_COMPONENT(MainMenuInit)
public:
    Menu_Manager* menuManager = nullptr;
    velox::EventSystem* eventSystem = nullptr;
    /// Selected when the menu opens after a race.
    velox::Object* Case01_FirstSelectedGameObject = nullptr;
    /// Selected when the menu opens normally.
    velox::Object* Case02_FirstSelectedGameObject = nullptr;
    velox::Object* leaderboard = nullptr;
    velox::Object* leaderboardShadow = nullptr;
    velox::Object* difficulty_01 = nullptr;
    velox::Object* difficulty_02 = nullptr;
    velox::Object* difficulty_03 = nullptr;
    velox::Object* difficulty_04 = nullptr;
    /// Two external links.
    std::string Game1;
    std::string Game2;

    void onCreate() override;
    /// Shows the leaderboard in Time Trial and the difficulty widgets otherwise, by the
    /// stored mode (also bound to the button that leaves the car page, as the mode may
    /// have changed since the menu opened).
    void ShowModeWidgets();
    void Game_1();
    void Game_2();
};
