#pragma once

#include "common/flag.h"
#include "engine/core/behaviour.h"
#include "frontend/_lead_name.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace velox {
class Object;
class Picture;
class Text;
} // namespace velox

/// The track table of the main menu (on "ScrollMenu_Manager"): parallel lists by track
/// index and the track shown now. On its creation it seeds the store on the very first
/// run, re-opens the tracks that are open by default and shows the current track.
class MainMenu : public velox::Behaviour {
    VELOX_COMPONENT(MainMenu)
public:
    std::vector<std::string> TableName;
    /// Scene of each track; its count is the number of tracks.
    std::vector<std::string> SceneName;
    /// True: the track is open from the start.
    std::vector<Flag> UnlockOrLock;
    std::vector<std::shared_ptr<const velox::Picture>> TableSpriteList;
    std::vector<std::shared_ptr<const velox::Picture>> TableBackgroundSpriteList;
    std::vector<glm::vec2> TableVector2SpriteList;
    std::vector<_LeadName> LeadName;
    int CurrentScene = 0;
    velox::Object* ButtonLock = nullptr;
    velox::Object* S_LastScene = nullptr;
    velox::Object* S_CurrentScene = nullptr;
    velox::Object* S_NextScene = nullptr;
    velox::Object* S_CurrentBackground = nullptr;
    velox::Text* TextTableName = nullptr;
    std::vector<Flag> ShowLeaderboard;
    bool ShowParts = false;
    bool ShowPlayerPrefsInfos = false;
    int CheckModification = 0;

    void onCreate() override;
    /// Every list the game indexes by track must cover every track.
    std::string validateLoaded() const override;

    int trackCount() const { return static_cast<int>(SceneName.size()); }
    /// Shows background picture `track` on `background`, at the picture's own size and
    /// the track's scale.
    void showBackground(velox::Object* background, int track) const;
    /// Shows thumbnail `track` on a preview (nothing when the preview is missing).
    void showThumbnail(velox::Object* preview, int track) const;
    /// The store says this track is open.
    bool isUnlocked(int track) const;
};
