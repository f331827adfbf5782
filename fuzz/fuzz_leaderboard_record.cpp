// The time-trial leaderboard record reader: whatever the stored text, reading skips
// what it cannot read; the entries it keeps write back and read again as the same, and
// a record it calls intact takes a new entry appended as it is.
#include "race/leaderboard_record.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
bool same(const std::vector<PlayerScoreCompare>& a, const std::vector<PlayerScoreCompare>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].total != b[i].total) return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LeaderboardRecord record = ReadLeaderboardRecord(text);
    if (record.skippedFields < 0 || (record.skippedFields > 0 && record.intact)) std::abort();
    for (const PlayerScoreCompare& e : record.entries)
        if (e.total < 0 || e.name.find(',') != std::string::npos) std::abort();
    const LeaderboardRecord again = ReadLeaderboardRecord(LeaderboardRecordText(record.entries));
    if (!again.intact || !same(again.entries, record.entries)) std::abort();
    if (record.intact) {
        const LeaderboardRecord longer = ReadLeaderboardRecord(text + LeaderboardEntryText("NEW", 70000));
        auto expected = record.entries;
        expected.emplace_back("NEW", "70000", "", 70000);
        if (!longer.intact || !same(longer.entries, expected)) std::abort();
    }
    return 0;
}
