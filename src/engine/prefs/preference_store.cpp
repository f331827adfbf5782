#include "engine/prefs/preference_store.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace velox {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFile = "prefs.json";

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
} // namespace

PreferenceStore::PreferenceStore(Log& log, std::string directory) : m_log(log), m_directory(std::move(directory)) {}

PreferenceStore::~PreferenceStore() {
    if (m_dirty) save();
}

std::string PreferenceStore::filePath() const { return m_directory.empty() ? "" : m_directory + "/" + kFile; }

std::string PreferenceStore::parse(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "not valid JSON (truncated or damaged)";
    if (!doc.is_object()) return "expected one JSON object of keys";
    std::map<std::string, Value, std::less<>> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer()) {
            const long long n = v.get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return "key \"" + it.key() + "\": integer out of range";
            values[it.key()] = static_cast<int>(n);
        } else if (v.is_number_float()) {
            values[it.key()] = v.get<float>();
        } else if (v.is_string()) {
            values[it.key()] = v.get<std::string>();
        } else {
            return "key \"" + it.key() + "\": not an int, float or string";
        }
    }
    out = std::move(values);
    return {};
}

bool PreferenceStore::open() {
    m_values.clear();
    m_hasGoodFile = false;
    if (m_directory.empty()) return true;
    std::error_code ec;
    fs::create_directories(m_directory, ec);
    const std::string path = filePath();
    const std::string bak = path + ".bak";
    std::string text;
    if (!fs::exists(path)) {
        // A crash between saving the backup and the new file never leaves this, but a
        // player may have deleted the file: the backup is still theirs.
        if (readWholeFile(bak, text) && parse(text, m_values).empty()) {
            m_log.warning("{} is missing; using the backup {}", path, bak);
            m_dirty = true;
        }
        return true;
    }
    std::string problem = readWholeFile(path, text) ? parse(text, m_values) : "cannot be read";
    if (problem.empty()) {
        m_lastGoodText = text;
        m_hasGoodFile = true;
        return true;
    }
    // Never overwrite what could not be read: move it aside under a free name.
    std::string aside = path + ".corrupt";
    for (int n = 2; fs::exists(aside); ++n) aside = path + ".corrupt" + std::to_string(n);
    fs::rename(path, aside, ec);
    std::string from = "empty";
    m_values.clear();
    if (readWholeFile(bak, text) && parse(text, m_values).empty()) {
        from = "the backup " + bak;
        m_dirty = true; // write the recovered values back as the new prefs.json
    } else {
        m_values.clear();
    }
    m_log.error("preferences {} are damaged ({}); kept aside as {}; starting from {}", path, problem,
                ec ? path + " (could not be moved: " + ec.message() + ")" : aside, from);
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

std::string PreferenceStore::serialise() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        if (auto* i = std::get_if<int>(&value)) doc[key] = *i;
        // Floats as doubles of the float, so "0.1" reads back as the same float; the
        // JSON always carries a decimal point, which keeps the type.
        else if (auto* f = std::get_if<float>(&value)) doc[key] = std::isfinite(*f) ? static_cast<double>(*f) : 0.0;
        else doc[key] = std::get<std::string>(value);
    }
    return doc.dump(2) + "\n";
}

bool PreferenceStore::writeFileAtomically(const std::string& path, const std::string& text, std::string& error) const {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = tmp + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = tmp + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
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
    // The backup first: prefs.json stays a complete good file at every moment.
    bool ok = !m_hasGoodFile || m_lastGoodText == text || writeFileAtomically(path + ".bak", m_lastGoodText, error);
    ok = ok && writeFileAtomically(path, text, error);
    if (ok) {
        const int dfd = ::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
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
