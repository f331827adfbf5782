#pragma once

#include "engine/core/behaviour.h"

#include <string>
#include <vector>

namespace velox {
class Text;
}

/// The time-trial leaderboard of a track. In a track scene it runs the name entry after
/// a Time Trial (the player's time, a letter wheel, the name being spelt, validation
/// into the track's record); in the main menu, on the object "LeaderboardSystem", it
/// shows a track's board of best times in four columns.
class LeaderboardSystem : public velox::Behaviour {
    VELOX_COMPONENT(LeaderboardSystem)
public:
    /// The empty-name placeholder.
    static constexpr const char* kNoName = "-";

    /// Longest name, characters.
    int MaxLetter = 5;
    /// The letter wheel's alphabet, one character an entry; an empty entry is a space.
    std::vector<std::string> arrChara;
    /// The wheel: label j shows arrChara[(j + cmpt) mod A].
    std::vector<velox::Text*> txt_Center;
    velox::Text* txt_PlayerName = nullptr;
    /// The wheel label that holds the selectable letter.
    int OffsetLetter = 4;
    /// Alphabet index shown on wheel label 0.
    int cmpt = 0;
    /// Initial cmpt; negative means the alphabet's last character.
    int StartChara = 0;
    velox::Text* txt_Leaderboard_Score = nullptr;
    velox::Text* txt_OnLeaderboard_LCD_Name = nullptr;
    velox::Text* txt_OnLeaderboard_Name = nullptr;
    velox::Text* txt_OnLeaderboard_Position = nullptr;
    velox::Text* txt_OnLeaderboard_Score = nullptr;
    velox::Text* txt_OnLeaderboard_Loop = nullptr;
    /// Entries shown on the board.
    int MaxScoreDisplay = 50;

    void onStart() override;

    /// Shows player 1's last race time ("CurrentScore") on the name-entry page.
    void InitPlayerScore();
    /// Turns the wheel one character forwards / back.
    void Display_Next_Letter();
    void Display_Last_Letter();
    /// Rewrites the wheel's labels.
    void Display_Letter();
    /// Appends the selectable letter to the name (nothing once the name is full).
    void AddLetter();
    /// Removes the name's last character; the last one leaves the placeholder.
    void SupprLetter();
    /// Appends the entry (name, "CurrentScore") to the active scene's record and stores
    /// the name as the last player.
    void Validate();
    /// Fills the board for the track selected in the main menu's track table.
    void UpdateLeaderboard();
    /// Fills the board from the record of `sceneName`, with `title` above it.
    void ShowBoard(const std::string& sceneName, const std::string& title);

    /// The leaderboard time text of `value` seconds ("01:23:250").
    std::string F_Timer(float value) const;
    /// The name label's text ("" without a label).
    std::string PlayerName() const;
    /// The integer under "CurrentScore".
    int PlayerScore() const;

    /// The letter on wheel label OffsetLetter ("" while the alphabet is empty).
    std::string SelectedLetter() const;

private:
    int alphabetSize() const { return static_cast<int>(arrChara.size()); }
    const std::string& letterAt(int index) const;
    void setName(const std::string& name);
};
