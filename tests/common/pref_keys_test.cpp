#include "common/pref_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefKeys, ComposedKeysJoinTheirPartsAsStored) {
    EXPECT_EQ(PrefKeys::PlayerCarLastSelection(2), "Player_2_CarLastSelection");
    EXPECT_EQ(PrefKeys::PlayerCar(0), "Player_0_Car");
    EXPECT_EQ(PrefKeys::Lock("Track_01"), "Track_01_Lock");
    EXPECT_EQ(PrefKeys::Lead("Track_01"), "Track_01_Lead");
    EXPECT_EQ(PrefKeys::Binding(2, PrefKeys::DevicePad, "Break"), "PP_2_Pad_Break");
    EXPECT_EQ(PrefKeys::BindingsMarker(), "PP_1_Desktop_Left");
    EXPECT_STREQ(PrefKeys::ActionWords[3], "Break");
    EXPECT_STREQ(PrefKeys::ActionWords[8], "Pause");
}

} // namespace
