/*
 * Checks two ways of turning seconds into text, which differ in how they treat minutes. The
 * leaderboard form pads minutes to two digits and shows them even at zero; the race form leaves
 * them out below one minute and never pads them.
 */
#include "common/time_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(LeaderboardTimeText, AlwaysShowsTwoDigitMinutes) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {83.25f, "01:23:250"}, {5.f, "00:05:000"}, {0.f, "00:00:000"}, {59.999f, "00:59:999"},
        {60.f, "01:00:000"},   {754.5f, "12:34:500"}, {6000.f, "100:00:000"},
    };
    for (const Case& c : cases) EXPECT_EQ(LeaderboardTimeText(c.seconds), c.text) << c.seconds;
}

} // namespace

namespace {

TEST(RaceTimeText, MinutesOnlyFromOneMinuteOn) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Milliseconds are cut off, not rounded: 59.9999 gives 59:999 and doesn't tip over into
    // 1:00:000.
    const Case cases[] = {
        {0.f, "00:000"},       {7.25f, "07:250"},       {59.9999f, "59:999"},     {61.5f, "1:01:500"},
        {599.5f, "9:59:500"},  {600.f, "10:00:000"},    {725.25f, "12:05:250"},   {60.f, "1:00:000"},
        {62.34f, "1:02:340"},
    };
    for (const Case& c : cases) EXPECT_EQ(RaceTimeText(c.seconds), c.text) << c.seconds;
}

} // namespace
