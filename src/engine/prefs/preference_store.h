#pragma once

#include "engine/core/engine_service.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace velox {

class Log;

/// The persistent key-value store: each key holds one int, float or string; writing a
/// key replaces its value and its type. Changes are written at the end of the frame to
/// `prefs.json` in the data directory (temp file, fsync, rename; the previous good file
/// kept as `prefs.json.bak`). A file that cannot be read is moved aside as
/// `prefs.json.corrupt` and reported; the store then starts from the backup or empty.
class PreferenceStore : public EngineService {
public:
    using Value = std::variant<int, float, std::string>;

    /// `directory` "" keeps the store in memory only.
    PreferenceStore(Log& log, std::string directory);
    ~PreferenceStore() override;

    /// Reads the file. Returns false when it was damaged (and has been moved aside).
    bool open();

    /// A key of another type reads as absent.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.f) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value) { set(key, value); }
    void setFloat(std::string_view key, float value) { set(key, value); }
    void setString(std::string_view key, std::string value) { set(key, std::move(value)); }
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Writes pending changes now. Returns false when the write failed (the old file is
    /// kept; the failure is logged once and the write retried at the next change).
    bool save();
    bool hasUnsavedChanges() const { return m_dirty; }
    const std::map<std::string, Value, std::less<>>& values() const { return m_values; }
    /// Full path of prefs.json ("" in memory).
    std::string filePath() const;

    void endFrame() override;

    /// The JSON text the store writes (also used to measure and test the format).
    std::string serialise() const;

private:
    void set(std::string_view key, Value value);
    /// Parses a file's text into `out`; returns "" or what is wrong.
    static std::string parse(const std::string& text, std::map<std::string, Value, std::less<>>& out);
    bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) const;

    Log& m_log;
    std::string m_directory;
    std::map<std::string, Value, std::less<>> m_values;
    std::string m_lastGoodText; // what prefs.json holds now, for the backup
    bool m_hasGoodFile = false;
    bool m_dirty = false;
    bool m_retryAllowed = true;
    bool m_failureLogged = false;
};

} // namespace velox
