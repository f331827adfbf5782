#pragma once

#include <string>

namespace velox {

class Log;

/// The player's screen and quality choices as the platform keeps them between runs.
struct DisplaySettings {
    int qualityLevel = -1; ///< -1: none chosen (the platform's default level)
    int width = 0;         ///< 0: none chosen (the window's default size)
    int height = 0;
    bool fullScreen = false;

    bool operator==(const DisplaySettings&) const = default;
};

/// `settings.json` in the data directory, apart from the game's preference store:
/// `{"qualityLevel": 2, "width": 1920, "height": 1080, "fullScreen": true}`. Written
/// atomically (temp file, fsync, rename). A file that cannot be read is reported with
/// its path, moved aside as `settings.json.corrupt` and the defaults are used.
class SettingsFile {
public:
    /// `directory` "" keeps nothing on disk.
    SettingsFile(Log& log, std::string directory);

    /// The stored settings, or the defaults when there are none or they are damaged.
    DisplaySettings load();
    /// Writes the settings; false (logged) when they could not be written, in which
    /// case the previous file is kept.
    bool save(const DisplaySettings& settings);
    /// Full path of the file ("" without a directory).
    std::string path() const;

    /// The settings a file's text holds; "" in `problem` or what is wrong with it.
    static DisplaySettings parse(const std::string& text, std::string& problem);
    static std::string serialise(const DisplaySettings& settings);

private:
    Log& m_log;
    std::string m_directory;
};

} // namespace velox
