/*
 * Orders entries by the difference of their totals, taken in 64 bits first: 2000000000 minus
 * -2000000000 is 4000000000, which comes back as 2147483647.
 */
#include "race/player_score_compare.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int PlayerScoreCompare::CompareTo(const PlayerScoreCompare* other) const {
    if (!other) return 1;
    const std::int64_t difference = std::int64_t{total} - std::int64_t{other->total};
    return static_cast<int>(std::clamp<std::int64_t>(difference, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
