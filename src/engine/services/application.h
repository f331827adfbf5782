#pragma once

#include "engine/core/engine_service.h"
#include "engine/services/quality_settings.h"
#include "engine/services/resolution.h"
#include "engine/services/settings_file.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velox {

class AdvertisingService;
class DisplayControl;
class Engine;

/// How eagerly background scene loading may take the machine.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

/// The application as the game sees it: quitting, opening links in the desktop's
/// browser, the screen resolutions and the quality levels. An engine service; headless
/// runs get the same one over a fixed display, so game logic behaves the same.
class Application : public EngineService {
public:
    /// Starts a program given as an argument list (argv[0] is the program). Returns
    /// false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    /// `display` is not owned and must outlive the application (the window, or a
    /// FixedDisplay owned by the application when null).
    Application(Engine& engine, DisplayControl* display);
    ~Application() override;

    /// Ends the game at the end of this frame with this exit status.
    void quit(int exitCode = 0);

    /// Opens an http:// or https:// link with the desktop's opener (xdg-open), the URL
    /// passed as one argument, no shell involved. Anything else is refused with a log
    /// line. Returns true when the opener was started.
    bool openLink(const std::string& url);
    /// Replaces how the opener is started (tests; headless runs only log the link).
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }

    // ---- screen ---------------------------------------------------------------------
    /// The display's modes, read afresh on every call.
    std::vector<Resolution> resolutions() const;
    Resolution currentResolution() const;
    bool isFullScreen() const;
    /// Changes the screen size; false when refused. A change that takes is kept in the
    /// settings file.
    bool setResolution(int width, int height, bool fullScreen);
    /// The display itself (the window, or the fixed display of a headless run).
    DisplayControl& display() { return *m_display; }
    const DisplayControl& display() const { return *m_display; }

    // ---- quality --------------------------------------------------------------------
    const std::vector<QualitySettings>& qualityLevels() const { return m_levels; }
    std::vector<std::string> qualityNames() const;
    int qualityLevel() const { return m_level; }
    /// Chooses a level (clamped into the list). `applyExpensiveChanges` also applies
    /// what needs new render targets (multisampling); otherwise those wait for the next
    /// expensive change.
    /// With `keep` the level is kept in the settings file (a player's choice); without,
    /// it holds for this run only (a command-line option).
    void setQualityLevel(int level, bool applyExpensiveChanges = true, bool keep = true);
    /// The settings in force now (the chosen level, with multisampling as last applied).
    const QualitySettings& quality() const { return m_applied; }

    // ---- kept between runs -----------------------------------------------------------
    /// From now on the quality level, resolution and full screen chosen through this
    /// application are written to `file`; `stored` is what the file held at start
    /// (`file->load()`): its quality level is applied now (the window opens with its
    /// resolution before the application exists).
    void keepSettingsIn(std::unique_ptr<SettingsFile> file, const DisplaySettings& stored);
    /// What is kept: the last choices made, or read at start.
    const DisplaySettings& keptSettings() const { return m_settings; }

    // ---- adverts ----------------------------------------------------------------------
    /// The advertising service (one that never has an advert ready unless replaced).
    AdvertisingService& advertising() { return *m_advertisingInUse; }
    /// Replaces the advertising service (a real one, or a test's).
    void setAdvertising(std::unique_ptr<AdvertisingService> service);
    /// Uses a service owned elsewhere (the game's house adverts, an engine service),
    /// which must outlive the application.
    void useAdvertising(AdvertisingService& service) { m_advertisingInUse = &service; }

    // ---- loading ----------------------------------------------------------------------
    ThreadPriority backgroundLoadingPriority() const { return m_loadingPriority; }
    void setBackgroundLoadingPriority(ThreadPriority priority) { m_loadingPriority = priority; }

    void endFrame() override;

private:
    Engine& m_engine;
    std::unique_ptr<DisplayControl> m_ownedDisplay;
    std::unique_ptr<AdvertisingService> m_advertising;
    AdvertisingService* m_advertisingInUse;
    DisplayControl* m_display;
    Launcher m_launcher;
    std::vector<int> m_children;
    std::vector<QualitySettings> m_levels;
    int m_level = 0;
    QualitySettings m_applied;
    std::unique_ptr<SettingsFile> m_settingsFile;
    DisplaySettings m_settings;
    ThreadPriority m_loadingPriority = ThreadPriority::Normal;
};

} // namespace velox
