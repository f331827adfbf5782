/*
 * Cuts a time in seconds into whole minutes, seconds and milliseconds and prints them for two
 * displays.
 */
#include "common/time_texts.h"

#include <fmt/format.h>

#include <cmath>

namespace {

struct TimeParts {
    int minutes;
    int seconds;
    int millis;
};

TimeParts split(float t) {
    // Parts are floored, never rounded up: 61.5 gives 1 minute, fmod 1.5 gives 1 second, and 61500
    // modulo 1000 gives 500.
    return {static_cast<int>(std::floor(t / 60.f)), static_cast<int>(std::floor(std::fmod(t, 60.f))),
            static_cast<int>(std::floor(std::fmod(t * 1000.f, 1000.f)))};
}

} // namespace

std::string RaceTimeText(float seconds) {
    const TimeParts p = split(seconds);
    if (p.minutes == 0) return fmt::format("{:02}:{:03}", p.seconds, p.millis);
    return fmt::format("{}:{:02}:{:03}", p.minutes, p.seconds, p.millis);
}

std::string LeaderboardTimeText(float seconds) {
    const TimeParts p = split(seconds);
    return fmt::format("{:02}:{:02}:{:03}", p.minutes, p.seconds, p.millis);
}
