/*
 * Sets up the track table when the menu is created and draws the chosen track. The lists share one
 * track index, and the drawing code checks that index against SceneName only, so it relies on the
 * minimum lengths that validateLoaded tests. On creation the current track is settled first, then
 * the default locks are written to the store, and only then is the lock state read back for the
 * display.
 */
#include "frontend/main_menu.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"

#include <fmt/format.h>

void MainMenu::describe(velox::Describe& d) {
    d.field("TableName", &MainMenu::TableName);
    d.field("SceneName", &MainMenu::SceneName);
    d.field("UnlockOrLock", &MainMenu::UnlockOrLock);
    d.field("TableSpriteList", &MainMenu::TableSpriteList);
    d.field("TableBackgroundSpriteList", &MainMenu::TableBackgroundSpriteList);
    d.field("TableVector2SpriteList", &MainMenu::TableVector2SpriteList);
    d.field("LeadName", &MainMenu::LeadName);
    d.field("CurrentScene", &MainMenu::CurrentScene);
    d.field("ButtonLock", &MainMenu::ButtonLock);
    d.field("S_LastScene", &MainMenu::S_LastScene);
    d.field("S_CurrentScene", &MainMenu::S_CurrentScene);
    d.field("S_NextScene", &MainMenu::S_NextScene);
    d.field("S_CurrentBackground", &MainMenu::S_CurrentBackground);
    d.field("TextTableName", &MainMenu::TextTableName);
    d.field("ShowLeaderboard", &MainMenu::ShowLeaderboard);
    d.field("ShowParts", &MainMenu::ShowParts);
    d.field("ShowPlayerPrefsInfos", &MainMenu::ShowPlayerPrefsInfos);
    d.field("CheckModification", &MainMenu::CheckModification);
}

std::string MainMenu::validateLoaded() const {
    const std::size_t n = SceneName.size();
    // LeadName may be shorter than the track list but not longer: the first-run loop in onCreate
    // walks LeadName and uses the same index into SceneName.
    if (LeadName.size() > n)
        return fmt::format("LeadName has {} default leaderboards for {} tracks (SceneName)", LeadName.size(), n);
    const std::pair<const char*, std::size_t> perTrack[] = {
        {"TableName", TableName.size()},
        {"TableSpriteList", TableSpriteList.size()},
        {"TableBackgroundSpriteList", TableBackgroundSpriteList.size()},
        {"TableVector2SpriteList", TableVector2SpriteList.size()},
    };
    // Longer lists pass, as extra entries are never reached by a valid track index. The first
    // short list ends the check, and an empty string means no mismatch was found.
    for (const auto& [name, size] : perTrack)
        if (size < n) return fmt::format("{} has {} entries for {} tracks (SceneName)", name, size, n);
    return {};
}

void MainMenu::onCreate() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    if (prefs.hasKey(PrefKeys::LastTableLoaded)) {
        CurrentScene = prefs.getInt(PrefKeys::LastTableLoaded);
        // The store may have been edited, or a track removed since: start from the first.
        if (CurrentScene < 0 || CurrentScene >= trackCount()) {
            // With 4 tracks the last index is 3, so a stored 4 ends up here. The store is
            // corrected as well, or the bad index would come back on the next start.
            CurrentScene = 0;
            prefs.setInt(PrefKeys::LastTableLoaded, 0);
        }
    } else {
        // The presence of this key is what marks a later run. Once it is written, the default
        // leaderboards below are not seeded again, and recorded times survive, until the key is
        // deleted.
        prefs.setInt(PrefKeys::LastTableLoaded, 0);
        engine()->log().info("Start for the first Time");
        for (std::size_t i = 0; i < LeadName.size(); ++i) prefs.setString(PrefKeys::Lead(SceneName[i]), LeadName[i].record());
        CurrentScene = 0;
    }

    // Locks are only ever opened here: a track the designer opens is open on every start.
    for (std::size_t i = 0; i < UnlockOrLock.size() && i < SceneName.size(); ++i)
        if (UnlockOrLock[i]) prefs.setString(PrefKeys::Lock(SceneName[i]), PrefKeys::Unlocked);

    // Without tracks, CurrentScene is still 0 and would index past the end of the empty TableName.
    if (trackCount() == 0) return;
    if (ButtonLock) ButtonLock->setActive(!isUnlocked(CurrentScene));
    if (TextTableName) TextTableName->setText(TableName[CurrentScene]);
    showBackground(S_CurrentBackground, CurrentScene);
    showThumbnail(S_CurrentScene, CurrentScene);
}

bool MainMenu::isUnlocked(int track) const {
    if (track < 0 || track >= trackCount()) return false;
    return GamePrefs(*engine()).getString(PrefKeys::Lock(SceneName[track])) == PrefKeys::Unlocked;
}

void MainMenu::showBackground(velox::Object* background, int track) const {
    auto* image = background ? background->getComponent<velox::Image>() : nullptr;
    if (!image || track < 0 || track >= trackCount()) return;
    image->setPicture(TableBackgroundSpriteList[track]);
    // The size is taken from the picture just set, so this has to follow setPicture; the track's
    // scale then applies on top of that size.
    image->setNativeSize();
    const glm::vec2 scale = TableVector2SpriteList[track];
    background->transform().setLocalScale({scale.x, scale.y, 1.f});
}

void MainMenu::showThumbnail(velox::Object* preview, int track) const {
    auto* image = preview ? preview->getComponent<velox::Image>() : nullptr;
    if (!image || track < 0 || track >= trackCount()) return;
    image->setPicture(TableSpriteList[track]);
}
