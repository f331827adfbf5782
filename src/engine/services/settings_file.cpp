/*
 * Keeps the display settings as JSON in a given directory. load() hands the file's text to
 * parse(), which accepts it whole or returns defaults with a reason, and save() writes what
 * serialise() produces. An empty directory means nothing is kept: load() gives defaults and save()
 * still reports success. load() tries to move a damaged file aside, so that a later save does not
 * replace the only copy.
 */
#include "engine/services/settings_file.h"

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>

namespace velox {

namespace {
constexpr const char* kFile = "settings.json";
/// Larger than any real screen; smaller than what would overflow pixel arithmetic.
constexpr int kMaxSide = 16384;

/// Reads an optional whole number field within [lo, hi]; false when present but not one.
bool readInt(const nlohmann::json& doc, const char* key, int lo, int hi, int& out, std::string& problem) {
    const auto it = doc.find(key);
    // An absent key counts as success and leaves the caller's default in place.
    if (it == doc.end()) return true;
    // The type test comes first because get() throws on a non-number; 1280.0 is refused as a
    // float. The range is checked in long long, before narrowing to int could change the value.
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
        problem = fmt::format("\"{}\" must be a whole number from {} to {}", key, lo, hi);
        return false;
    }
    out = static_cast<int>(it->get<long long>());
    return true;
}
} // namespace

SettingsFile::SettingsFile(Log& log, std::string directory) : m_log(log), m_directory(std::move(directory)) {}

std::string SettingsFile::path() const { return m_directory.empty() ? "" : m_directory + "/" + kFile; }

DisplaySettings SettingsFile::parse(const std::string& text, std::string& problem) {
    problem.clear();
    DisplaySettings s;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) problem = "not valid JSON (truncated or damaged)";
    else if (!doc.is_object()) problem = "expected one JSON object";
    if (!problem.empty()) return {};
    // The level's upper bound is loose because Application clamps it to its own list; -1 stands
    // for no choice. Each failure returns a fresh object, so fields read before the bad one are
    // dropped.
    if (!readInt(doc, "qualityLevel", -1, 1000, s.qualityLevel, problem) || !readInt(doc, "width", 0, kMaxSide, s.width, problem) ||
        !readInt(doc, "height", 0, kMaxSide, s.height, problem))
        return {};
    if (const auto it = doc.find("fullScreen"); it != doc.end()) {
        if (!it->is_boolean()) {
            problem = "\"fullScreen\" must be true or false";
            return {};
        }
        s.fullScreen = it->get<bool>();
    }
    // Both zero or both non-zero pass; 1280 by 0 does not.
    if ((s.width == 0) != (s.height == 0)) {
        problem = "\"width\" and \"height\" go together";
        return {};
    }
    return s;
}

std::string SettingsFile::serialise(const DisplaySettings& s) {
    nlohmann::json doc = nlohmann::json::object();
    doc["qualityLevel"] = s.qualityLevel;
    doc["width"] = s.width;
    doc["height"] = s.height;
    doc["fullScreen"] = s.fullScreen;
    return doc.dump(2) + "\n";
}

DisplaySettings SettingsFile::load() {
    if (m_directory.empty()) return {};
    const std::string file = path();
    std::string text, problem;
    const FileRead read = readRegularFile(file, text, problem, 1 << 16);
    // No file yet is an ordinary case, so the defaults are returned without a warning.
    if (read == FileRead::Missing) return {};
    DisplaySettings settings;
    // parse() refills problem, so the one test below covers both reading and parsing.
    if (read == FileRead::Read) settings = parse(text, problem);
    if (problem.empty()) return settings;
    std::string aside;
    if (const std::string e = moveAside(file, aside); e.empty())
        m_log.warning("the screen settings {} are damaged ({}); kept aside as {}, the defaults are used", file, problem, aside);
    else
        m_log.warning("the screen settings {} are damaged ({}) and cannot be moved aside ({}); the defaults are used", file, problem, e);
    return {};
}

bool SettingsFile::save(const DisplaySettings& settings) {
    if (m_directory.empty()) return true;
    std::error_code ec;
    // The error code is not examined; a directory that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(m_directory, ec);
    std::string error;
    if (!writeFileAtomically(path(), serialise(settings), error)) {
        m_log.error("could not write the screen settings ({}); the previous file is kept", error);
        return false;
    }
    // Reached only after a successful write, and its outcome does not change the result.
    syncDirectory(m_directory);
    return true;
}

} // namespace velox
