#pragma once

#include "engine/core/engine_service.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velox {

class Log;

/// The persistent key-value store: each key holds one int, float or string; writing a
/// key replaces its value and its type. Changes are written at the end of the frame to
/// `prefs.json` in the data directory (temp file, fsync, rename; the previous good file
/// kept as `prefs.json.bak`). A file that cannot be read, or that is not a regular
/// file, is moved aside as `prefs.json.corrupt` and reported; the store then starts
/// from the backup or empty. A file with a few values the store cannot take keeps every
/// other key; each bad key is named and takes the backup's value when it has one.
class PreferenceStore : public EngineService {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    /// What a store file's text holds.
    struct Parsed {
        Values values;                        ///< every key that reads
        std::string fileProblem;              ///< "" or why nothing of the file can be used
        std::vector<std::pair<std::string, std::string>> keyProblems; ///< (key, what is wrong) for each key that does not read
    };
    /// Reads a store file's text; never throws.
    static Parsed parse(const std::string& text);
    /// The JSON text of these values (what the store writes).
    static std::string serialise(const Values& values);

    /// `directory` "" keeps the store in memory only.
    PreferenceStore(Log& log, std::string directory);
    ~PreferenceStore() override;

    /// Reads the file. Returns false when it was damaged, not a regular file or could not
    /// be read (it has been moved aside, or is left alone and never written over while
    /// it cannot be).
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
    const Values& values() const { return m_values; }
    /// Full path of prefs.json ("" in memory).
    std::string filePath() const;

    void endFrame() override;

    /// The JSON text the store writes (also used to measure and test the format).
    std::string serialise() const { return serialise(m_values); }

private:
    void set(std::string_view key, Value value);

    Log& m_log;
    std::string m_directory;
    Values m_values;
    std::string m_lastGoodText; // what prefs.json holds now, for the backup
    bool m_hasGoodFile = false;
    bool m_dirty = false;
    bool m_retryAllowed = true;
    bool m_failureLogged = false;
    bool m_unreadFileInPlace = false; // prefs.json could be neither read nor moved aside
};

} // namespace velox
