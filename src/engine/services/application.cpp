/*
 * Carries the game's requests to the engine, the display, the quality table, the link opener and
 * the settings file. A size the display accepts, or a quality level marked to be kept, is copied
 * into m_settings and saved when a settings file is attached; without one it still takes effect.
 * Processes started by the default launcher are remembered by id and collected at frame ends and
 * on destruction.
 */
#include "engine/services/application.h"

#include "engine/core/engine.h"
#include "engine/services/advertising_service.h"
#include "engine/services/fixed_display.h"
#include "engine/services/link_opener.h"

#include <algorithm>

namespace velox {

std::vector<QualitySettings> defaultQualityLevels() {
    return {
        // Low keeps blob shadows; the others cast real ones and smooth edges. Medium smooths
        // them in one pass over the picture: a software renderer pays for every sample.
        {"Low", true, false, 0, 250, 0.25f, 0, 0},
        {"Medium", false, true, 0, 600, 0.6f, 1024, 36, true},
        {"High", false, true, 8, 1500, 1.f, 2048, 70},
    };
}

Application::Application(Engine& engine, DisplayControl* display)
    : m_engine(engine), m_advertising(std::make_unique<AdvertisingService>()), m_advertisingInUse(m_advertising.get()), m_display(display),
      m_levels(defaultQualityLevels()) {
    if (!m_display) {
        m_ownedDisplay = std::make_unique<FixedDisplay>(engine);
        m_display = m_ownedDisplay.get();
    }
    // Starts at the highest level: three entries give index 2, High.
    m_level = static_cast<int>(m_levels.size()) - 1;
    m_applied = m_levels[static_cast<std::size_t>(m_level)];
    // The id is recorded so that endFrame() can collect the child; a launcher set through
    // setLauncher() bypasses m_children.
    m_launcher = [this](const std::vector<std::string>& argv) {
        const int pid = spawnDetached(argv);
        if (pid > 0) m_children.push_back(pid);
        return pid > 0;
    };
}

// One last pass that does not block; a child still running is left to itself.
Application::~Application() { reapChildren(m_children); }

void Application::setAdvertising(std::unique_ptr<AdvertisingService> service) {
    // Null falls back to the plain service, so advertising() still has an object to return. Either
    // way this overrides an earlier useAdvertising().
    m_advertising = service ? std::move(service) : std::make_unique<AdvertisingService>();
    m_advertisingInUse = m_advertising.get();
}

void Application::quit(int exitCode) { m_engine.requestQuit(exitCode); }

bool Application::openLink(const std::string& url) {
    if (!isOpenableLink(url)) {
        m_engine.log().warning("refused to open link '{}': only http:// and https:// links are opened", url);
        return false;
    }
    if (!m_launcher({"xdg-open", url})) {
        m_engine.log().warning("could not start xdg-open for link '{}'", url);
        return false;
    }
    m_engine.log().info("opened link {}", url);
    return true;
}

std::vector<Resolution> Application::resolutions() const { return m_display->resolutions(); }
Resolution Application::currentResolution() const { return m_display->currentResolution(); }
bool Application::isFullScreen() const { return m_display->isFullScreen(); }

bool Application::setResolution(int width, int height, bool fullScreen) {
    // The display decides first, so a refused size leaves the kept settings and the file
    // untouched.
    if (!m_display->setResolution(width, height, fullScreen)) return false;
    m_settings.width = width;
    m_settings.height = height;
    m_settings.fullScreen = fullScreen;
    if (m_settingsFile) m_settingsFile->save(m_settings);
    return true;
}

std::vector<std::string> Application::qualityNames() const {
    std::vector<std::string> names;
    for (const auto& l : m_levels) names.push_back(l.name);
    return names;
}

void Application::setQualityLevel(int level, bool applyExpensiveChanges, bool keep) {
    // With three levels, 7 becomes 2 and -1 becomes 0.
    m_level = std::clamp(level, 0, static_cast<int>(m_levels.size()) - 1);
    // Saved before m_applied is overwritten. Going from High to Low without expensive changes
    // takes Low's other settings but stays at 8 samples.
    const int samples = m_applied.msaaSamples;
    m_applied = m_levels[static_cast<std::size_t>(m_level)];
    if (!applyExpensiveChanges) m_applied.msaaSamples = samples;
    if (!keep) return;
    m_settings.qualityLevel = m_level;
    if (m_settingsFile) m_settingsFile->save(m_settings);
}

void Application::keepSettingsIn(std::unique_ptr<SettingsFile> file, const DisplaySettings& stored) {
    m_settingsFile.reset(); // applying what was stored writes nothing
    if (stored.qualityLevel >= 0) setQualityLevel(stored.qualityLevel);
    m_settings = stored;
    // Keeps the clamped level, so a stored 9 is remembered as 2. A negative level means no choice
    // was stored; it stays negative rather than recording the default as a choice.
    if (stored.qualityLevel >= 0) m_settings.qualityLevel = m_level;
    m_settingsFile = std::move(file);
}

void Application::endFrame() {
    if (!m_children.empty()) reapChildren(m_children);
}

} // namespace velox
