#include "race/leaderboard_system.h"

#include "common/game_prefs.h"
#include "common/time_texts.h"
#include "engine/core/engine.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "common/pref_keys.h"

void LeaderboardSystem::describe(velox::Describe& d) {
    d.field("MaxLetter", &LeaderboardSystem::MaxLetter);
    d.field("arrChara", &LeaderboardSystem::arrChara);
    d.field("txt_Center", &LeaderboardSystem::txt_Center);
    d.field("txt_PlayerName", &LeaderboardSystem::txt_PlayerName);
    d.field("OffsetLetter", &LeaderboardSystem::OffsetLetter);
    d.field("cmpt", &LeaderboardSystem::cmpt);
    d.field("StartChara", &LeaderboardSystem::StartChara);
    d.field("txt_Leaderboard_Score", &LeaderboardSystem::txt_Leaderboard_Score);
    d.field("txt_OnLeaderboard_LCD_Name", &LeaderboardSystem::txt_OnLeaderboard_LCD_Name);
    d.field("txt_OnLeaderboard_Name", &LeaderboardSystem::txt_OnLeaderboard_Name);
    d.field("txt_OnLeaderboard_Position", &LeaderboardSystem::txt_OnLeaderboard_Position);
    d.field("txt_OnLeaderboard_Score", &LeaderboardSystem::txt_OnLeaderboard_Score);
    d.field("txt_OnLeaderboard_Loop", &LeaderboardSystem::txt_OnLeaderboard_Loop);
    d.field("MaxScoreDisplay", &LeaderboardSystem::MaxScoreDisplay);
    d.operation("InitPlayerScore", &LeaderboardSystem::InitPlayerScore);
}

void LeaderboardSystem::InitPlayerScore() {
    if (!txt_Leaderboard_Score) return;
    const int score = GamePrefs(*engine()).getInt(PrefKeys::CurrentScore);
    txt_Leaderboard_Score->setText(LeaderboardTimeText(static_cast<float>(score) * 0.001f));
}
