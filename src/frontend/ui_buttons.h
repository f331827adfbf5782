#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace velox {
class Object;
class Text;
} // namespace velox
class MainMenu;
class Menu_Manager;

/// The track page's buttons: previous and next track, Play (or the lock flow on a locked
/// track), difficulty, quit and the leaderboard refresh, plus the track loader behind
/// Play. The instance on "TrackSelection" holds the locked flag that Play tests.
class UIButtons : public velox::Behaviour {
    VELOX_COMPONENT(UIButtons)
public:
    MainMenu* obj_MainMenu = nullptr;
    bool RewardsAds = false;
    velox::Object* Loading_Screen = nullptr;
    velox::Text* LoadingText = nullptr;
    /// Optional bar that fills its parent's width as the track loads.
    velox::Object* LoadingBar = nullptr;
    velox::Object* S_CurrentBackground = nullptr;
    velox::Text* TextTableName = nullptr;
    /// True while the current track is locked.
    bool b_lock = true;
    velox::Text* TextDifficulty = nullptr;
    Menu_Manager* menuManager = nullptr;

    void onCreate() override;
    void onStart() override;

    void LastScene();
    void NextScene();
    void LoadASceneWhenPlayIsPressed_MainMenu();
    void Unlock_A_Lock();
    void chooseDifficulty();
    void F_QuitGame();
    void UIButtonUpdateLeaderboardSystem();
    /// The track loader: the loading page, then the track in the background.
    velox::Routine AsynchronousLoad();

    void ShowDefaultAd();
    void ShowRewardedAd();
    /// Opens the current track for good.
    void F_Reward();
    void UnlockIfNo_VantorAds();

    /// The loading label's text for a load's progress (0 to 0.9 while loading).
    static std::string loadingText(float progress);

private:
    void lockRefresh();
    /// After a step: previews, lock, background, name and the stored position.
    void showStep(int cur, int previewBase);
    void startLoad();
    void showDifficulty(int difficulty);
    /// The label and the bar for a load's progress.
    void showLoading(float progress);
};
