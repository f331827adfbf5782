/*
 * Converts between a leaderboard's stored text and its list of entries, tolerating damage when
 * reading. The reader tries four fields at a time, keeps them if they form an entry, and otherwise
 * drops one field and tries again from the next. The writers produce the same layout, and the
 * intact flag tells a caller whether the old text can simply be extended.
 */
#include "race/leaderboard_record.h"

#include <charconv>
#include <optional>

namespace {

constexpr int kFieldsPerEntry = 4;
/// More digits than any int holds.
constexpr std::size_t kMaxDigits = 10;

struct Field {
    std::string_view text;
    std::size_t next = 0;   ///< where the following field starts
    bool terminated = true; ///< followed by ","
};

// Ends a field at the next comma or at the end of the text. After a final comma next equals the
// text's size, so no extra empty field is read.
Field readField(std::string_view record, std::size_t pos) {
    const std::size_t comma = record.find(',', pos);
    if (comma == std::string_view::npos) return Field{record.substr(pos), record.size(), false};
    return Field{record.substr(pos, comma - pos), comma + 1, true};
}

/// A time in milliseconds: decimal digits only, within the int range.
std::optional<int> readMillis(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    // from_chars would accept a leading minus sign, so "-5" has to be turned away here.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Ten digits can still exceed an int, as 9999999999 does; from_chars then reports an error and
    // the field counts as unreadable.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

} // namespace

LeaderboardRecord ReadLeaderboardRecord(std::string_view text) {
    LeaderboardRecord record;
    std::size_t pos = 0;
    // Either branch moves pos past at least one field, so the loop ends on any input. Empty text
    // gives no entries and stays intact.
    while (pos < text.size()) {
        Field fields[kFieldsPerEntry];
        int count = 0;
        for (std::size_t at = pos; count < kFieldsPerEntry && at < text.size(); ++count) {
            fields[count] = readField(text, at);
            at = fields[count].next;
        }
        // Fewer than four fields means the text ran out inside an entry, so neither time is read
        // and the entry is rejected.
        const std::optional<int> score = count == kFieldsPerEntry ? readMillis(fields[1].text) : std::nullopt;
        const std::optional<int> total = count == kFieldsPerEntry ? readMillis(fields[3].text) : std::nullopt;
        if (score && total && fields[2].text.empty()) {
            record.entries.emplace_back(std::string(fields[0].text), std::string(fields[1].text), std::string(), *total);
            // The entry is complete, but without its closing comma an appended name would run into
            // the time: "83250" and "DEF" would become "83250DEF".
            if (!fields[3].terminated) record.intact = false;
            pos = fields[3].next;
        } else {
            // Only the first field is given up. In "X,ABC,83250,,83250," the first try finds ABC
            // where a time belongs, drops X, and the second try reads the ABC entry whole.
            ++record.skippedFields;
            pos = fields[0].next;
        }
    }
    if (record.skippedFields > 0) record.intact = false;
    return record;
}

std::string LeaderboardEntryText(std::string_view name, int millis) {
    const std::string digits = std::to_string(millis);
    std::string entry;
    // The 4 is for the entry's four commas.
    entry.reserve(name.size() + 2 * digits.size() + 4);
    entry.append(name).append(",").append(digits).append(",,").append(digits).append(",");
    return entry;
}

std::string LeaderboardRecordText(const std::vector<PlayerScoreCompare>& entries) {
    std::string text;
    for (const PlayerScoreCompare& e : entries)
        text.append(e.name).append(",").append(e.score).append(",,").append(std::to_string(e.total)).append(",");
    return text;
}
