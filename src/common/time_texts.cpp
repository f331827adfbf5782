#include "common/time_texts.h"

#include <fmt/format.h>

#include <cmath>

std::string LeaderboardTimeText(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60.f));
    const int wholeSeconds = static_cast<int>(std::floor(std::fmod(seconds, 60.f)));
    const int millis = static_cast<int>(std::floor(std::fmod(seconds * 1000.f, 1000.f)));
    return fmt::format("{:02}:{:02}:{:03}", minutes, wholeSeconds, millis);
}
