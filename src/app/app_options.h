#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velox {

/// What the command line asked for. Parsing never touches the store, the window or
/// any device.
struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;    // "" → VELOX_DATA_DIR, then $XDG_DATA_HOME/velox, then ~/.local/share/velox
    std::string contentDir; // "" → VELOX_CONTENT_DIR, then the source tree's content/
    std::string scene;      // start on this scene instead of build index 0
    std::string script;     // --script FILE: play the game from a timeline of inputs
    long long frames = -1;  // stop after this many frames (-1: run until quit)
    std::optional<unsigned long long> seed;
    // Window (never written to the preference store).
    bool fullScreen = false;      // --fullscreen / --windowed (the last one wins)
    int width = 0, height = 0;    // --resolution WxH (0: the default size)
    bool windowChosen = false;    // any of the three above: the kept screen settings are not used
    bool showFps = false;         // --fps
    bool noAdverts = false;       // --no-adverts: the advertising service never has an advert ready
    int quality = -1;             // --quality NAME: the render quality level to start on (-1: the platform's)
    bool touch = false;           // --touch: show the on-screen touch buttons without a touch screen
    std::string screenshot;       // --screenshot FILE: write a PNG of the window, then exit
    double screenshotAfter = 0;   // --after SECONDS of game time before the screenshot
    std::string command;    // "" (play) or a sub-command such as "race"
    std::vector<std::string> rest; // sub-command arguments
};

/// Parses GNU-style long options ("--data-dir DIR" and "--data-dir=DIR"). Returns "" or
/// the error to print with the usage hint.
std::string parseAppOptions(const std::vector<std::string>& args, AppOptions& out);

/// The --help text.
std::string appUsage();

/// The data directory the options and the environment choose.
std::string resolveDataDir(const AppOptions& options);
std::string resolveContentDir(const AppOptions& options);

} // namespace velox
