/*
 * Pins the text of the preference keys, both those put together from a player, track, device or
 * action and those that are fixed constants. The expected strings are written out in full instead
 * of being built from the same constants, so a changed constant or separator fails here.
 */
#include "common/pref_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefKeys, ComposedKeysJoinTheirPartsAsStored) {
    EXPECT_EQ(PrefKeys::PlayerCarLastSelection(2), "Player_2_CarLastSelection");
    EXPECT_EQ(PrefKeys::PlayerCar(0), "Player_0_Car");
    EXPECT_EQ(PrefKeys::Lock("Track_01"), "Track_01_Lock");
    EXPECT_EQ(PrefKeys::Lead("Track_01"), "Track_01_Lead");
    EXPECT_EQ(PrefKeys::Binding(2, PrefKeys::DevicePad, "Break"), "PP_2_Pad_Break");
    // The marker has the same form as a binding key: player 1, the desktop device, the action
    // Left.
    EXPECT_EQ(PrefKeys::BindingsMarker(), "PP_1_Desktop_Left");
    // Spot checks on two positions, so that reordering the action words is noticed.
    EXPECT_STREQ(PrefKeys::ActionWords[3], "Break");
    EXPECT_STREQ(PrefKeys::ActionWords[8], "Pause");
}

// Stored data relies on these exact spellings: a changed letter would orphan every
// existing store.
TEST(PrefKeys, FixedKeysKeepTheirStoredSpelling) {
    struct Case {
        const char* key;
        const char* stored;
    };
    const Case cases[] = {
        {PrefKeys::WeAreOnTrack, "WeAreOnTrack"},
        {PrefKeys::Which_GameMode, "Which_GameMode"},
        {PrefKeys::HowManyPlayers, "HowManyPlayers"},
        {PrefKeys::DifficultyChoise, "DifficultyChoise"},
        {PrefKeys::CurrentScore, "CurrentScore"},
        {PrefKeys::LastTableLoaded, "LastTableLoaded"},
        {PrefKeys::LastTimeTrialPlayer, "LastTimeTrialPlayer"},
        {PrefKeys::GlobalVolume, "GlobalVolume"},
        {PrefKeys::Accept, "accept"},
        {PrefKeys::ModeArcade, "Arcade"},
        {PrefKeys::ModeTimeTrial, "TimeTrial"},
        {PrefKeys::Unlocked, "Unlocked"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.key, c.stored);
}

} // namespace
