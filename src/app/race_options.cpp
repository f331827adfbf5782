/*
 * Turns the words after "race" into a RaceOptions and supplies the matching help text. A table
 * holds one rule per option: its name, whether it takes a value, and a setter that checks the
 * value and stores it. The parser splits each argument into name and value, finds the rule and
 * runs its setter, stopping at the first error. Rules that involve two options are checked once
 * all arguments are read. Errors travel as strings, with an empty one meaning success.
 */
#include "app/race_options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace velox {

namespace {

// Accepts only text that strtoll consumes to the end, so "3x" fails. errno is cleared first
// because strtoll sets it on overflow but does not reset it on success. The output may be written
// even when the result is false.
bool wholeNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// The character filter refuses forms that strtod would accept, such as "inf", "nan" and
// hexadecimal. "1e3" gives 1000, while "1e" fails because the "e" is left over and "1e999" fails
// as out of range.
bool decimal(const std::string& text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// Keeps empty parts: "comet,,viper" gives three parts with an empty one in the middle, and
// "comet," gives two. The result has at least one part, even for empty text.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

using Setter = std::function<std::string(const std::string& value, RaceOptions& out)>;

// The setter returns an empty string on success or the error line to show. For an option without a
// value it is called with an empty string.
struct OptionRule {
    const char* name;
    bool takesValue;
    Setter set;
};

// One row per option; a new option is one more row.
const OptionRule kRules[] = {
    {"--track", true, [](const std::string& v, RaceOptions& o) { o.track = v; return std::string(); }},
    {"--mode", true,
     [](const std::string& v, RaceOptions& o) {
         if (v != "Arcade" && v != "TimeTrial") return "--mode is Arcade or TimeTrial, got '" + v + "'";
         o.mode = v;
         return std::string();
     }},
    {"--players", true,
     [](const std::string& v, RaceOptions& o) {
         if (v != "1" && v != "2") return "--players is 1 or 2, got '" + v + "'";
         o.players = v == "2" ? 2 : 1;
         return std::string();
     }},
    {"--difficulty", true,
     [](const std::string& v, RaceOptions& o) {
         // The index of the matching name is the stored value, so "Expert" gives 2. The bound must
         // match the length of kDifficultyNames.
         for (int d = 0; d < 3; ++d)
             if (v == kDifficultyNames[d]) {
                 o.difficulty = d;
                 return std::string();
             }
         return "--difficulty is Easy, Medium or Expert, got '" + v + "'";
     }},
    {"--cars", true,
     [](const std::string& v, RaceOptions& o) {
         // Checked in a local list first, so a refused value leaves the earlier cars untouched.
         // Fewer than four names are fine, but a slot cannot be skipped with an empty name.
         std::vector<std::string> cars = splitCommas(v);
         if (cars.size() > 4) return "--cars takes at most four names (one per grid slot), got " + std::to_string(cars.size());
         for (const std::string& car : cars)
             if (car.empty()) return "--cars has an empty name in '" + v + "'";
         o.cars = std::move(cars);
         return std::string();
     }},
    {"--laps", true,
     [](const std::string& v, RaceOptions& o) {
         long long laps = 0;
         if (!wholeNumber(v, laps)) return "--laps needs a whole number, got '" + v + "'";
         // The upper bound protects the cast below: 3000000000 fits a long long but not a 32-bit
         // int.
         if (laps < 1 || laps > INT_MAX) return "--laps needs at least 1 lap, got " + v;
         o.laps = static_cast<int>(laps);
         return std::string();
     }},
    {"--max-seconds", true,
     [](const std::string& v, RaceOptions& o) {
         double seconds = 0;
         if (!decimal(v, seconds)) return "--max-seconds needs a number of seconds, got '" + v + "'";
         if (seconds <= 0) return "--max-seconds needs more than 0 seconds, got " + v;
         o.maxSeconds = seconds;
         return std::string();
     }},
    {"--autopilot", false, [](const std::string&, RaceOptions& o) { o.autopilot = true; return std::string(); }},
    {"--json", false, [](const std::string&, RaceOptions& o) { o.json = true; return std::string(); }},
    {"--name", true, [](const std::string& v, RaceOptions& o) { o.name = v; return std::string(); }},
};

} // namespace

// Repeated options overwrite each other, so "--laps 2 --laps 5" leaves 5. On an error, the options
// before it have already been stored in the output.
std::string parseRaceOptions(const std::vector<std::string>& args, RaceOptions& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Splits at the first "=" only, so "--name=A=B" has the value "A=B".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : kRules)
            if (name == r.name) rule = &r;
        if (!rule) return "unknown race option '" + args[i] + "'";
        // The next argument is taken as it stands, even if it begins with "--", and the index
        // moves past it.
        if (rule->takesValue && !hasValue) {
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
            hasValue = true;
        } else if (!rule->takesValue && hasValue) {
            return name + " takes no value";
        }
        // Because empty values are refused here, an empty track or name in the result means the
        // option was not given.
        if (rule->takesValue && value.empty()) return name + " needs a value, got an empty one";
        if (std::string error = rule->set(value, out); !error.empty()) return error;
    }
    // Checked after the loop so that the order of the options does not matter: --name may come
    // before --mode.
    if (!out.name.empty() && out.mode != "TimeTrial")
        return "--name enters a Time Trial time: it goes with --mode TimeTrial";
    if (out.mode == "TimeTrial" && out.players == 2)
        return "a Time Trial is driven by one player: --mode TimeTrial goes with --players 1";
    return {};
}

// The defaults are written out as text, so a changed default in RaceOptions must be changed here
// too. --seed and --frames have no row in kRules; runRaceCommand reads them from AppOptions.
std::string raceOptionsUsage() {
    return R"(Race options (velox race), written into the preferences as the menus would; an
option left out takes its default, never what an earlier race used:
  --track NAME         a track of the build list (default: the first track)
  --mode MODE          Arcade (default) or TimeTrial
  --players N          1 (default) or 2 human players (Arcade only)
  --difficulty LEVEL   Easy (default), Medium or Expert
  --cars A,B,C,D       the car of each grid slot in order, e.g. comet,viper (a
                       slot left out takes the first car not on the grid yet:
                       by default the inventory's first four cars)
  --laps N             laps of the race (default 3)
  --autopilot          the computer drives the players' cars too; they stay the
                       players' cars for the race (labels P1/P2, stored score)
  --max-seconds T      give the race up after T seconds of game time (default 900)
  --json               print one JSON object instead of the results rows
  --name NAME          Time Trial, headless: after the race, spell NAME on the
                       name entry's letter wheel and save it to the track's
                       leaderboard (at most 5 of the wheel's letters: A-Z, 0-9,
                       space)
  --seed S             the same seed gives the same race (default: a new seed,
                       reported)
  --frames N           stop after N frames at the latest (exit status 0; 3 when
                       --max-seconds ran out before the race was over)
)";
}

} // namespace velox
