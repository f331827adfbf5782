#include "app/app_options.h"

#include <cstdlib>

namespace velox {

namespace {

bool takeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value,
               std::string& error) {
    const std::string& a = args[i];
    const std::string prefix = "--" + name;
    if (a.size() > prefix.size() && a.compare(0, prefix.size() + 1, prefix + "=") == 0) {
        value = a.substr(prefix.size() + 1);
        return true;
    }
    if (a != prefix) return false;
    if (i + 1 >= args.size()) {
        error = "option '" + prefix + "' needs a value";
        return true;
    }
    value = args[++i];
    return true;
}

bool parseNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

} // namespace

std::string appUsage() {
    return R"(Usage: velox [OPTION]...
       velox race --headless [RACE OPTION]...
Velox: an arcade racing game for one or two players.

Options:
  --headless           run without a window, a GPU or an audio device
  --scene NAME         start on this scene of the build list instead of the first
  --frames N           stop after N frames
  --seed S             seed the random numbers (same seed, same race)
  --data-dir DIR       where the preferences and the log live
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--headless") out.headless = true;
        else if (takeValue(args, i, "data-dir", out.dataDir, error) || takeValue(args, i, "content-dir", out.contentDir, error) ||
                 takeValue(args, i, "scene", out.scene, error)) {
        } else if (takeValue(args, i, "frames", value, error)) {
            if (error.empty() && (!parseNumber(value, out.frames) || out.frames < 0)) error = "--frames needs a whole number, got '" + value + "'";
        } else if (takeValue(args, i, "seed", value, error)) {
            long long s = 0;
            if (error.empty() && (!parseNumber(value, s) || s < 0)) error = "--seed needs a whole number, got '" + value + "'";
            out.seed = static_cast<unsigned long long>(s);
        } else if (out.command.empty() && !a.empty() && a[0] != '-') {
            out.command = a;
        } else if (!out.command.empty()) {
            out.rest.push_back(a);
        } else {
            error = "unknown option '" + a + "'";
        }
        if (!error.empty()) return error;
    }
    if (!out.command.empty() && out.command != "race" && out.command != "bench")
        return "unknown command '" + out.command + "'";
    return {};
}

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
