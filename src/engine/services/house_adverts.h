#pragma once

#include "engine/core/engine_service.h"
#include "engine/services/advertising_service.h"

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

/// The game's full-screen adverts. There is no outside advert network: the adverts are
/// the game's own (a locked track, a car to try), listed in content data. One is ready
/// at most once every `kSecondsBetweenAdverts` of real time; shown, it covers the screen
/// until a click, Return (or keypad Enter) or a pad's south button (Validate) closes it,
/// and while it is up the game below reads no input. The game keeps running behind it:
/// nothing waits for an advert. A service made with `enabled` false (headless runs,
/// `--no-adverts`, VELOX_NO_ADVERTS in the environment) never has one ready.
/// Add it after the input service, so that it sees each frame's input first, and hand it
/// to the Application (`useAdvertising`), through which the game reaches it.
class HouseAdverts : public EngineService, public AdvertisingService {
public:
    static constexpr double kSecondsBetweenAdverts = 180;

    HouseAdverts(Engine& engine, std::vector<HouseAdvert> adverts, bool enabled);

    /// The adverts listed in a content file, `{"adverts": [{"picture": "pictures/x.png",
    /// "size": [1280, 720], "caption": "..."}]}`; none (and `error` says why) when it
    /// cannot be read.
    static std::vector<HouseAdvert> load(const std::string& path, std::string& error);
    /// True when the environment asks for no adverts (VELOX_NO_ADVERTS set, not "0").
    static bool disabledByEnvironment();

    /// Whether an advert can be shown now (never waits): the game has started the
    /// service, adverts are on, none is up and the last one was long enough ago.
    bool isReady() const override;
    /// Shows the next advert; nothing when none is ready.
    void show() override;

    /// The advert on the screen, or nullptr.
    const HouseAdvert* showing() const;

    /// Draws the advert on the screen (nothing when none is up), `screen` in pixels.
    void draw(UiDrawList& out, glm::vec2 screen) const;

    void beginFrame() override;

private:
    Engine& m_engine;
    std::vector<HouseAdvert> m_adverts;
    bool m_enabled;
    double m_time = 0;            // real seconds since the service started
    double m_lastShown = -1;      // when the last advert was shown (-1: never)
    int m_next = 0;               // the advert shown next
    int m_showing = -1;           // the advert on the screen (-1: none)
};

} // namespace velox
