#include "engine/prefs/preference_store.h"

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace velox {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFile = "prefs.json";

/// "" when the JSON value fits one of the store's types (put in `out`), else what is wrong.
std::string readValue(const nlohmann::json& v, PreferenceStore::Value& out) {
    using T = nlohmann::json::value_t;
    switch (v.type()) {
    case T::number_unsigned: {
        // Non-negative integers arrive unsigned: compare before narrowing, or 2^64-1 reads as -1.
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return "integer out of range";
        out = static_cast<int>(n);
        return {};
    }
    case T::number_integer: {
        const auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return "integer out of range";
        out = static_cast<int>(n);
        return {};
    }
    case T::number_float: {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "number out of float range";
        out = static_cast<float>(d);
        return {};
    }
    case T::string: out = v.get<std::string>(); return {};
    default: return "not an int, float or string";
    }
}

/// Reads a store file that may be absent; "" or the problem.
std::string readStoreText(const std::string& path, std::string& text, bool& missing) {
    std::string problem;
    const FileRead r = readRegularFile(path, text, problem);
    missing = r == FileRead::Missing;
    return r == FileRead::Refused ? problem : "";
}
} // namespace

PreferenceStore::PreferenceStore(Log& log, std::string directory) : m_log(log), m_directory(std::move(directory)) {}

PreferenceStore::~PreferenceStore() {
    if (m_dirty) save();
}

std::string PreferenceStore::filePath() const { return m_directory.empty() ? "" : m_directory + "/" + kFile; }

PreferenceStore::Parsed PreferenceStore::parse(const std::string& text) {
    Parsed result;
    // Without exceptions: syntax errors and numbers that overflow a double both discard.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) result.fileProblem = "not valid JSON (truncated or damaged)";
    else if (!doc.is_object()) result.fileProblem = "expected one JSON object of keys";
    if (!result.fileProblem.empty()) return result;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        Value value;
        if (std::string problem = readValue(it.value(), value); !problem.empty())
            result.keyProblems.emplace_back(it.key(), std::move(problem));
        else
            result.values.emplace(it.key(), std::move(value));
    }
    return result;
}

bool PreferenceStore::open() {
    m_values.clear();
    m_hasGoodFile = false;
    m_unreadFileInPlace = false;
    if (m_directory.empty()) return true;
    std::error_code ec;
    fs::create_directories(m_directory, ec);
    const std::string path = filePath();
    const std::string bak = path + ".bak";
    std::string text;
    bool missing = false;
    Parsed backup;
    auto readBackup = [&] {
        bool noBackup = false;
        std::string backupText;
        if (!readStoreText(bak, backupText, noBackup).empty() || noBackup) return false;
        backup = parse(backupText);
        return backup.fileProblem.empty();
    };
    std::string problem = readStoreText(path, text, missing);
    if (missing) {
        // A crash between saving the backup and the new file never leaves this, but a
        // player may have deleted the file: the backup is still theirs.
        if (readBackup()) {
            m_values = std::move(backup.values);
            m_log.warning("{} is missing; using the backup {}", path, bak);
            m_dirty = true;
        }
        return true;
    }
    Parsed parsed;
    if (problem.empty()) {
        parsed = parse(text);
        problem = parsed.fileProblem;
    }
    if (problem.empty() && parsed.keyProblems.empty()) {
        m_values = std::move(parsed.values);
        m_lastGoodText = text;
        m_hasGoodFile = true;
        return true;
    }
    // Never overwrite what could not be read: move it aside under a free name.
    std::string aside;
    const std::string moveError = moveAside(path, aside);
    m_unreadFileInPlace = !moveError.empty();
    const std::string keptAs = moveError.empty() ? "kept aside as " + aside : "left in place (it cannot be moved: " + moveError + ")";
    const bool haveBackup = readBackup();
    if (problem.empty()) {
        // Only some keys are bad: keep every other one; a bad key takes the backup's value.
        const std::size_t kept = parsed.values.size();
        m_values = std::move(parsed.values);
        std::string names;
        for (const auto& [key, what] : parsed.keyProblems) {
            if (auto it = backup.values.find(key); haveBackup && it != backup.values.end()) m_values.insert(*it);
            names += fmt::format("{}key \"{}\": {}", names.empty() ? "" : "; ", key, what);
        }
        m_dirty = true; // the keys that read become the new prefs.json
        m_log.error("preferences {} have values the game cannot take ({}); {}; the other {} keys are kept{}", path, names, keptAs,
                    kept, haveBackup ? ", the bad ones taken from the backup where it has them" : "");
        return false;
    }
    std::string from = "empty";
    if (haveBackup) {
        m_values = std::move(backup.values);
        from = "the backup " + bak;
        m_dirty = true; // write the recovered values back as the new prefs.json
    }
    m_log.error("preferences {} are damaged ({}); {}; starting from {}", path, problem, keptAs, from);
    return false;
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::getString(std::string_view key, const std::string& fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

bool PreferenceStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void PreferenceStore::set(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value) return;
    if (it == m_values.end()) m_values.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    m_dirty = true;
    m_retryAllowed = true;
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
    m_retryAllowed = true;
}

void PreferenceStore::deleteAll() {
    m_values.clear();
    m_dirty = true;
    m_retryAllowed = true;
}

std::string PreferenceStore::serialise(const Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value)) doc[key] = *i;
        // Floats as doubles of the float, so "0.1" reads back as the same float; the
        // JSON always carries a decimal point, which keeps the type.
        else if (auto* f = std::get_if<float>(&value)) doc[key] = std::isfinite(*f) ? static_cast<double>(*f) : 0.0;
        else doc[key] = std::get<std::string>(value);
    }
    return doc.dump(2) + "\n";
}

bool PreferenceStore::save() {
    if (m_directory.empty()) {
        m_dirty = false;
        return true;
    }
    const std::string path = filePath();
    const std::string text = serialise();
    std::string error;
    std::error_code ec;
    fs::create_directories(m_directory, ec);
    // A file that could not be read at the start is never written over: it goes aside
    // first, as soon as it can.
    if (m_unreadFileInPlace) {
        std::string aside;
        if (!somethingAt(path)) m_unreadFileInPlace = false;
        else if (const std::string e = moveAside(path, aside); e.empty()) {
            m_unreadFileInPlace = false;
            m_log.info("the unread preferences {} are now kept aside as {}", path, aside);
        } else {
            error = path + " cannot be moved aside: " + e;
        }
    }
    // The backup first: prefs.json stays a complete good file at every moment.
    bool ok = !m_unreadFileInPlace && (!m_hasGoodFile || m_lastGoodText == text || writeFileAtomically(path + ".bak", m_lastGoodText, error));
    ok = ok && writeFileAtomically(path, text, error);
    if (ok) {
        syncDirectory(m_directory);
        m_lastGoodText = text;
        m_hasGoodFile = true;
        m_dirty = false;
        if (m_failureLogged) m_log.info("preferences written to {} again", path);
        m_failureLogged = false;
        return true;
    }
    if (!m_failureLogged) m_log.error("could not write preferences ({}); the previous file is kept", error);
    m_failureLogged = true;
    m_retryAllowed = false; // until the next change
    return false;
}

void PreferenceStore::endFrame() {
    if (m_dirty && m_retryAllowed) save();
}

} // namespace velox
