/*
 * Turns the command line into an AppOptions and picks the data and content folders.
 * parseAppOptions walks the arguments once: flags are set directly, while options with a value go
 * through takeValue, which either claims the argument or leaves it to the next test, and small
 * parsers then turn the text into numbers. Rules that join several options are checked after the
 * walk, so the order of those options does not matter. The two resolve functions read the finished
 * options, so parsing comes first.
 */
#include "app/app_options.h"

#include "engine/services/quality_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace velox {

namespace {

// True means the argument was this option, even when its value is missing or empty and error is
// set; false tells the caller to try the next name. Callers therefore look at error as well as the
// result.
bool takeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value,
               std::string& error) {
    const std::string& a = args[i];
    const std::string prefix = "--" + name;
    // The "=" is part of the comparison, so a longer option that begins with the same letters does
    // not match. "--seed=5" gives "5".
    if (a.compare(0, prefix.size() + 1, prefix + "=") == 0) {
        value = a.substr(prefix.size() + 1);
        if (value.empty()) error = "option '" + prefix + "' needs a value, not an empty one";
        return true;
    }
    if (a != prefix) return false;
    if (i + 1 >= args.size()) {
        error = "option '" + prefix + "' needs a value";
        return true;
    }
    // Moves the caller's index on, so the value is not read again as an argument of its own. It is
    // taken whatever it looks like, so "--after -1" gets as far as the range check.
    value = args[++i];
    // An empty value would quietly mean the default (the home directory, the first scene).
    if (value.empty()) error = "option '" + prefix + "' needs a value, not an empty one";
    return true;
}

// Accepts the text only if strtod used all of it: "1.5s" stops at the s and fails. errno catches
// numbers out of range, and isfinite the words "inf" and "nan", which strtod reads as numbers.
bool parseDecimal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

/// "1280x720" → 1280, 720.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the x: "12a0x720" stops at the a and is refused.
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // A number too big for long comes back clamped, far outside 64 to 16384, so this test refuses
    // it without errno. The outputs are written only on success.
    if (*end != '\0' || w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

} // namespace

std::string appUsage() {
    return R"(Usage: velox [OPTION]...
       velox race --headless [RACE OPTION]...
       velox bench handling [--car NAME]
       velox bench race [--races N] [--difficulty LEVEL] [--track NAME] [--laps N] [--jobs N|all] [--memory]
       velox render-thumbnails [--track NAME]...
                            render each track's preview and background pictures of
                            the track page into the content folder (needs a window;
                            "velox thumbnails" is the same)
       velox inspect FILE.glb
Velox: an arcade racing game for one or two players.

Options:
  --headless           run without a window, a GPU or an audio device
  --scene NAME         start on this scene of the build list instead of the first
  --frames N           stop after N frames
  --seed S             seed the random numbers (same seed, same race)
  --fullscreen         play full screen (the desktop's resolution unless
                       --resolution says otherwise)
  --windowed           play in a window (the default)
  --resolution WxH     size of the window or full screen mode, e.g. 1280x720
                       (without these three, the window opens as the settings page
                       last left it)
  --fps                show frames per second and frame time (F3 toggles it)
  --no-adverts         never show the game's full-screen adverts
  --quality LEVEL      render quality to start on: Low, Medium or High (the default)
  --touch              show the on-screen touch buttons in races (also shown on
                       touch screens; the mouse presses them like a finger)
  --script FILE        play from a timeline of inputs (see src/engine/input/input_script.h)
  --autopilot          the computer drives the players' cars in every race; they stay
                       the players' cars for the score and the results
  --screenshot FILE    write a PNG of the whole window, then exit
  --after SECONDS      game time to wait before the screenshot (default 0)
  --data-dir DIR       where the preferences, the screen settings and the log live
                       (default: $VELOX_DATA_DIR, else $XDG_DATA_HOME/velox,
                        else ~/.local/share/velox)
  --content-dir DIR    where the game's data files are (default: $VELOX_CONTENT_DIR,
                       else the content/ folder of the source tree)
  --help               show this help and exit
  --version            show the version and exit

)";
}

std::string parseAppOptions(const std::vector<std::string>& args, AppOptions& out) {
    std::string error;
    bool sawAfter = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--headless") out.headless = true;
        else if (a == "--fullscreen") out.fullScreen = out.windowChosen = true;
        else if (a == "--windowed") out.fullScreen = false, out.windowChosen = true;
        else if (a == "--fps") out.showFps = true;
        else if (a == "--no-adverts") out.noAdverts = true;
        else if (a == "--touch") out.touch = true;
        else if (a == "--autopilot" && out.command.empty()) out.autopilot = true;
        else if (takeValue(args, i, "data-dir", out.dataDir, error) || takeValue(args, i, "content-dir", out.contentDir, error) ||
                 takeValue(args, i, "scene", out.scene, error) ||
                 takeValue(args, i, "script", out.script, error)) {
        } else if (takeValue(args, i, "screenshot", out.screenshot, error)) {
            if (out.screenshot.empty()) error = "--screenshot needs a file name";
        } else if (takeValue(args, i, "after", value, error)) {
            // Converts only when takeValue set no error, so its message about a missing value is
            // kept.
            if (error.empty() && (!parseDecimal(value, out.screenshotAfter) || out.screenshotAfter < 0))
                error = "--after needs a number of seconds, got '" + value + "'";
            sawAfter = true;
        } else if (takeValue(args, i, "quality", value, error)) {
            const auto levels = defaultQualityLevels();
            // The level is kept as its index in this list. Names are compared with case, so "high"
            // does not match "High".
            for (std::size_t l = 0; l < levels.size(); ++l)
                if (levels[l].name == value) out.quality = static_cast<int>(l);
            if (error.empty() && out.quality < 0) error = "--quality needs Low, Medium or High, got '" + value + "'";
        } else if (takeValue(args, i, "resolution", value, error)) {
            if (error.empty() && !parseSize(value, out.width, out.height))
                error = "--resolution needs WIDTHxHEIGHT (64 to 16384 each), got '" + value + "'";
            out.windowChosen = true;
        } else if (takeValue(args, i, "frames", value, error)) {
            // Negative counts are refused because -1 in frames stands for no limit; 0 is accepted.
            if (error.empty() && (!parseNumber(value, out.frames) || out.frames < 0)) error = "--frames needs a whole number, got '" + value + "'";
        } else if (takeValue(args, i, "seed", value, error)) {
            long long s = 0;
            // Read as a signed number, so the largest seed is 9223372036854775807 and the cast
            // below loses nothing.
            if (error.empty() && (!parseNumber(value, s) || s < 0)) error = "--seed needs a whole number, got '" + value + "'";
            out.seed = static_cast<unsigned long long>(s);
        } else if (out.command.empty() && !a.empty() && a[0] != '-') {
            out.command = a;
        } else if (!out.command.empty()) {
            // What the tests above did not claim is left for the command to check: "bench handling
            // --car comet" puts handling, --car and comet here. Options known above are still
            // taken from among a command's arguments, except --autopilot, which is passed on.
            out.rest.push_back(a);
        } else {
            error = "unknown option '" + a + "'";
        }
        // The first error ends the walk, with out only partly filled.
        if (!error.empty()) return error;
    }
    // "--after 0" leaves the same value as the default, so only the flag can tell that the option
    // was given.
    if (sawAfter && out.screenshot.empty()) return "--after goes with --screenshot FILE";
    if (!out.screenshot.empty() && out.headless)
        return "--screenshot needs a window; without a display run it under Xvfb: xvfb-run velox --screenshot FILE";
    if (!out.command.empty() && out.command != "race" && out.command != "bench" && out.command != "thumbnails" &&
        out.command != "render-thumbnails" &&
        out.command != "inspect")
        return "unknown command '" + out.command + "'";
    return {};
}

// The first non-empty choice wins; a variable set to nothing counts as unset. VELOX_DATA_DIR is
// used as it stands, while the other two get a subfolder: XDG_DATA_HOME=/data gives /data/velox.
// With none of them set, the folder is relative to the working directory.
std::string resolveDataDir(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* env = std::getenv("VELOX_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/velox";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/velox";
    return ".velox";
}

std::string resolveContentDir(const AppOptions& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    if (const char* env = std::getenv("VELOX_CONTENT_DIR"); env && *env) return env;
    return VELOX_DEFAULT_CONTENT_DIR;
}

} // namespace velox
