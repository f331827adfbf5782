#pragma once

#include "engine/core/behaviour.h"

#include <string>
#include <vector>

namespace velox {
class Text;
}

/// The time-trial leaderboard of a track: the name entry after a race and the board of
/// best times. Found by the object name "LeaderboardSystem".
class LeaderboardSystem : public velox::Behaviour {
    VELOX_COMPONENT(LeaderboardSystem)
public:
    /// Longest name, characters.
    int MaxLetter = 5;
    /// The letter wheel's alphabet; an empty entry is a space.
    std::vector<std::string> arrChara;
    std::vector<velox::Text*> txt_Center;
    velox::Text* txt_PlayerName = nullptr;
    int OffsetLetter = 4;
    int cmpt = 0;
    int StartChara = 0;
    velox::Text* txt_Leaderboard_Score = nullptr;
    velox::Text* txt_OnLeaderboard_LCD_Name = nullptr;
    velox::Text* txt_OnLeaderboard_Name = nullptr;
    velox::Text* txt_OnLeaderboard_Position = nullptr;
    velox::Text* txt_OnLeaderboard_Score = nullptr;
    velox::Text* txt_OnLeaderboard_Loop = nullptr;
    int MaxScoreDisplay = 50;

    /// Shows player 1's last race time ("CurrentScore") on the name-entry page.
    void InitPlayerScore();
};
