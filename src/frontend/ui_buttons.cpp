/*
 * Steps through the main menu's track table, keeps the lock state in line with the selected track,
 * and starts the load when Play is pressed. The selected index lives in the MainMenu object, which
 * onCreate looks up and the other methods share. Each step updates that index first and then
 * refreshes the previews, lock, name and stored position from it. Play either loads directly or
 * goes through Unlock_A_Lock, which checks the track again. Difficulty and unlocked tracks are
 * written to the preferences.
 */
#include "frontend/ui_buttons.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/services/application.h"
#include "engine/ui/text.h"
#include "frontend/ad_calls.h"
#include "frontend/menu_manager.h"
#include "frontend/main_menu.h"

namespace {

// Indexed by the stored difficulty, so the order must stay fixed and the length must match the
// modulus 3 in chooseDifficulty.
constexpr const char* kDifficultyNames[] = {"Easy", "Medium", "Expert"};

/// a mod n, never negative.
int wrap(int a, int n) { return ((a % n) + n) % n; }

} // namespace

void UIButtons::describe(velox::Describe& d) {
    d.field("obj_MainMenu", &UIButtons::obj_MainMenu);
    d.field("RewardsAds", &UIButtons::RewardsAds);
    d.field("Loading_Screen", &UIButtons::Loading_Screen);
    d.field("LoadingText", &UIButtons::LoadingText);
    d.field("LoadingBar", &UIButtons::LoadingBar);
    d.field("S_CurrentBackground", &UIButtons::S_CurrentBackground);
    d.field("TextTableName", &UIButtons::TextTableName);
    d.field("b_lock", &UIButtons::b_lock);
    d.field("TextDifficulty", &UIButtons::TextDifficulty);
    d.field("menuManager", &UIButtons::menuManager);
    d.operation("LastScene", &UIButtons::LastScene);
    d.operation("NextScene", &UIButtons::NextScene);
    d.operation("LoadASceneWhenPlayIsPressed_MainMenu", &UIButtons::LoadASceneWhenPlayIsPressed_MainMenu);
    d.operation("Unlock_A_Lock", &UIButtons::Unlock_A_Lock);
    d.operation("chooseDifficulty", &UIButtons::chooseDifficulty);
    d.operation("F_QuitGame", &UIButtons::F_QuitGame);
    d.operation("UIButtonUpdateLeaderboardSystem", &UIButtons::UIButtonUpdateLeaderboardSystem);
    d.operation("ShowDefaultAd", &UIButtons::ShowDefaultAd);
    d.operation("ShowRewardedAd", &UIButtons::ShowRewardedAd);
    d.operation("F_Reward", &UIButtons::F_Reward);
    d.operation("UnlockIfNo_VantorAds", &UIButtons::UnlockIfNo_VantorAds);
}

void UIButtons::onCreate() {
    // The menu stays responsive while a track loads behind it.
    if (auto* app = engine()->service<velox::Application>()) app->setBackgroundLoadingPriority(velox::ThreadPriority::BelowNormal);
    // The lookup replaces any value set through the described field, and must come before
    // lockRefresh, which reads the current track from it.
    velox::Object* table = find("ScrollMenu_Manager");
    obj_MainMenu = table ? table->getComponent<MainMenu>() : nullptr;
    lockRefresh();
    if (TextDifficulty) {
        const int stored = GamePrefs(*engine()).getInt(PrefKeys::DifficultyChoise);
        // A stored value outside 0 to 2 has no name, so the label keeps its text.
        if (stored >= 0 && stored <= 2) showDifficulty(stored);
    }
}

// Only clears this instance's flag for an open track; it never sets it.
void UIButtons::onStart() {
    if (obj_MainMenu && obj_MainMenu->ButtonLock && obj_MainMenu->isUnlocked(obj_MainMenu->CurrentScene)) b_lock = false;
}

// A track counts as open only when the menu and its lock widget exist and the track is unlocked.
// The flag is written to the instance on "TrackSelection", which need not be this one. Without a
// lock widget the flag is therefore true, yet Play still loads, because Unlock_A_Lock starts the
// load in that case.
void UIButtons::lockRefresh() {
    const bool open = obj_MainMenu && obj_MainMenu->ButtonLock && obj_MainMenu->isUnlocked(obj_MainMenu->CurrentScene);
    if (obj_MainMenu && obj_MainMenu->ButtonLock) obj_MainMenu->ButtonLock->setActive(!open);
    if (velox::Object* holder = find("TrackSelection"))
        if (auto* buttons = holder->getComponent<UIButtons>()) buttons->b_lock = !open;
}

void UIButtons::LastScene() {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    const int n = obj_MainMenu->trackCount();
    int cur = obj_MainMenu->CurrentScene - 1;
    // With 4 tracks, stepping back from track 0 selects track 3.
    if (cur < 0) cur = n - 1;
    // Stored before showStep, because the lock refresh in there reads the table's current track.
    obj_MainMenu->CurrentScene = cur;
    showStep(cur, cur);
}

void UIButtons::NextScene() {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    const int n = obj_MainMenu->trackCount();
    // The previews follow the stepped index before it wraps.
    const int stepped = obj_MainMenu->CurrentScene + 1;
    obj_MainMenu->CurrentScene = stepped % n;
    showStep(obj_MainMenu->CurrentScene, stepped);
}

// Needs a menu with at least one track, which both callers check. `cur` must be a valid index, but
// `previewBase` may equal the track count: with 4 tracks, stepping on from 3 passes 0 and 4, and
// the previews show tracks 3, 0 and 1.
void UIButtons::showStep(int cur, int previewBase) {
    MainMenu& table = *obj_MainMenu;
    const int n = table.trackCount();
    table.showThumbnail(table.S_LastScene, previewBase == 0 ? n - 1 : wrap(previewBase - 1, n));
    table.showThumbnail(table.S_CurrentScene, wrap(previewBase, n));
    table.showThumbnail(table.S_NextScene, wrap(previewBase + 1, n));
    lockRefresh();
    table.showBackground(S_CurrentBackground, cur);
    if (TextTableName) TextTableName->setText(table.TableName[cur]);
    GamePrefs(*engine()).setInt(PrefKeys::LastTableLoaded, cur);
}

void UIButtons::LoadASceneWhenPlayIsPressed_MainMenu() {
    if (b_lock) Unlock_A_Lock();
    else startLoad();
}

void UIButtons::startLoad() {
    if (AdCalls::instance) AdCalls::instance->CallPellix();
    startRoutine("AsynchronousLoad", AsynchronousLoad());
}

// Asks the table again instead of relying on the flag, so a track that is already open loads even
// if the flag still says locked. A menu without a lock widget loads as well.
void UIButtons::Unlock_A_Lock() {
    if (!obj_MainMenu) return;
    MainMenu& table = *obj_MainMenu;
    if (table.TextTableName && table.CurrentScene < table.trackCount()) table.TextTableName->setText(table.TableName[table.CurrentScene]);
    if (table.ButtonLock && table.isUnlocked(table.CurrentScene)) startLoad();
    else if (table.ButtonLock) UnlockIfNo_VantorAds();
    else startLoad();
}

void UIButtons::chooseDifficulty() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    // The first press with nothing stored picks 0; later presses go 0, 1, 2 and back to 0. The
    // wrap also brings a stray value into range: a stored 7 gives 8 mod 3 = 2.
    const int next = prefs.hasKey(PrefKeys::DifficultyChoise) ? wrap(prefs.getInt(PrefKeys::DifficultyChoise) + 1, 3) : 0;
    prefs.setInt(PrefKeys::DifficultyChoise, next);
    if (TextDifficulty) showDifficulty(next);
}

// Callers must make sure that the label exists and that the difficulty is 0 to 2; neither is
// checked here.
void UIButtons::showDifficulty(int difficulty) { TextDifficulty->setText(kDifficultyNames[difficulty]); }

// Falls back to the engine's own quit request when there is no application service.
void UIButtons::F_QuitGame() {
    if (auto* app = engine()->service<velox::Application>()) app->quit();
    else engine()->requestQuit();
}

void UIButtons::ShowDefaultAd() {}

void UIButtons::ShowRewardedAd() { engine()->log().info("Ads not ready rewardedVideo"); }

void UIButtons::F_Reward() {
    if (!obj_MainMenu) return;
    MainMenu& table = *obj_MainMenu;
    if (table.CurrentScene < 0 || table.CurrentScene >= table.trackCount()) return;
    // Stored under the scene's name rather than its index, so reordering the track table does not
    // move the unlock to another track.
    GamePrefs(*engine()).setString(PrefKeys::Lock(table.SceneName[table.CurrentScene]), PrefKeys::Unlocked);
    b_lock = false;
    if (table.ButtonLock) table.ButtonLock->setActive(false);
    // The table's own flag is updated too; the list may be shorter than the track list, hence its
    // separate bounds check.
    if (table.CurrentScene < static_cast<int>(table.UnlockOrLock.size())) table.UnlockOrLock[table.CurrentScene] = true;
}

void UIButtons::UnlockIfNo_VantorAds() { engine()->log().info("Script your code to unlock this Scene"); }
