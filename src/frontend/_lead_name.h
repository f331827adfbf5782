#pragma once

#include <string>
#include <vector>

namespace velox {
class Describe;
}

/// One track's default leaderboard, written into the store on the first run. The lists
/// are parallel by entry; only `Names` and `Score` are read by the game.
class _LeadName {
public:
    std::vector<std::string> Names;
    /// Entry times in milliseconds.
    std::vector<int> Score;
    std::vector<std::string> Minutes;
    std::vector<std::string> Seconds;
    std::vector<std::string> Milli;

    /// The leaderboard record: per entry its name, time, an empty field and the time
    /// again, each followed by a comma.
    std::string record() const;

    static void describe(velox::Describe& d);
};
