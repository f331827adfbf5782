#include "race/leaderboard_system.h"

#include "common/game_prefs.h"
#include "common/time_texts.h"
#include "engine/core/engine.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "race/pref_keys.h"

void LeaderboardSystem::describe(velox::Describe& d) {
    d.field("MaxLetter", &LeaderboardSystem::MaxLetter);
    d.field("arrChara", &LeaderboardSystem::arrChara);
    d.field("OffsetLetter", &LeaderboardSystem::OffsetLetter);
    d.field("cmpt", &LeaderboardSystem::cmpt);
    d.field("StartChara", &LeaderboardSystem::StartChara);
    d.field("MaxScoreDisplay", &LeaderboardSystem::MaxScoreDisplay);
    d.operation("InitPlayerScore", &LeaderboardSystem::InitPlayerScore);
}

void LeaderboardSystem::InitPlayerScore() {
    if (!txt_Leaderboard_Score) return;
    const int score = GamePrefs(*engine()).getInt(PrefKeys::CurrentScore);
    const std::string text = LeaderboardTimeText(static_cast<float>(score) * 0.001f);
    (void)text;
}
