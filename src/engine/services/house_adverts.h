#pragma once

#include "engine/core/engine_service.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velox {

class Engine;
class UiDrawList;

/// One of the game's own adverts: a picture (a picture file under content/ and its size
/// in pixels) and a caption.
struct HouseAdvert {
    std::string picture;
    glm::vec2 size{0.f};
    std::string caption;
};

/// One consent entry handed to the advertising service: all text ("gdpr", "consent", "true").
struct ConsentRecord {
    std::string category;
    std::string key;
    std::string value;
};

/// The game's full-screen adverts. There is no outside advert network: the adverts are
/// the game's own (a locked track, a car to try), listed in content data. One is ready
/// at most once every `kSecondsBetweenAdverts` of real time; shown, it covers the screen
/// until a click, Return (or keypad Enter) or a pad's south button (Validate) closes it,
/// and while it is up the game below reads no input. The game keeps running behind it:
/// nothing waits for an advert. A service made with `enabled` false (headless runs,
/// `--no-adverts`, VELOX_NO_ADVERTS in the environment) never has one ready.
/// Add it after the input service, so that it sees each frame's input first.
class HouseAdverts : public EngineService {
public:
    static constexpr double kSecondsBetweenAdverts = 180;

    HouseAdverts(Engine& engine, std::vector<HouseAdvert> adverts, bool enabled);

    /// The adverts listed in a content file, `{"adverts": [{"picture": "pictures/x.png",
    /// "size": [1280, 720], "caption": "..."}]}`; none (and `error` says why) when it
    /// cannot be read.
    static std::vector<HouseAdvert> load(const std::string& path, std::string& error);
    /// True when the environment asks for no adverts (VELOX_NO_ADVERTS set, not "0").
    static bool disabledByEnvironment();

    // ---- what the game asks of an advertising service --------------------------------
    /// Starts the service for this game identifier; `testMode` would ask a network for
    /// test adverts. Later calls may follow at once.
    void initialize(const std::string& gameId, bool testMode);
    /// Whether an advert can be shown now (never waits).
    bool isReady() const;
    /// Shows the next advert; nothing when none is ready.
    void show();
    /// Records one consent entry (a later entry of the same category and key replaces it).
    void setConsentMetaData(const std::string& category, const std::string& key, const std::string& value);

    // ---- state -------------------------------------------------------------------------
    bool initialized() const { return m_initialized; }
    const std::string& gameId() const { return m_gameId; }
    bool testMode() const { return m_testMode; }
    const std::vector<ConsentRecord>& consent() const { return m_consent; }
    /// The advert on the screen, or nullptr.
    const HouseAdvert* showing() const;
    int shownCount() const { return m_shown; }

    /// Draws the advert on the screen (nothing when none is up), `screen` in pixels.
    void draw(UiDrawList& out, glm::vec2 screen) const;

    void beginFrame() override;

private:
    Engine& m_engine;
    std::vector<HouseAdvert> m_adverts;
    bool m_enabled;
    bool m_initialized = false;
    std::string m_gameId;
    bool m_testMode = false;
    std::vector<ConsentRecord> m_consent;
    double m_time = 0;            // real seconds since the service started
    double m_lastShown = -1;      // when the last advert was shown (-1: never)
    int m_next = 0;               // the advert shown next
    int m_showing = -1;           // the advert on the screen (-1: none)
    int m_shown = 0;
};

} // namespace velox
