#include "race/race_fixture.h"

#include "race/autopilot_seats.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

int autopilotsOn(const CarController& car) {
    int n = 0;
    for (const Transform* child : car.transform().children())
        if (const auto* driver = child->object().getComponent<CarAI>(); driver && driver->b_Autopilot) ++n;
    return n;
}

// The game seats autopilots after every frame: each player's car gets exactly one, the
// computer's cars none, and the players' cars stay the players' (own AI off).
TEST(AutopilotSeats, EveryPlayersCarGetsOneAutopilotHoweverOftenTheGameAsks) {
    struct Case {
        int players;
        int humanSlots;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}}) {
        RaceFixture f;
        f.choose("Arcade", c.players, {0, 0, 0, 0});
        f.start();
        Game_Manager& gm = *f.manager;
        EXPECT_EQ(seatAutopilots(gm), c.humanSlots) << c.players << " players";
        f.world.stepFrames(1);
        EXPECT_EQ(seatAutopilots(gm), 0) << "seated already";
        for (int slot = 0; slot < 4; ++slot) {
            const bool human = slot < c.humanSlots;
            ASSERT_NE(gm.list_Cars[slot], nullptr);
            EXPECT_EQ(autopilotsOn(*gm.list_Cars[slot]), human ? 1 : 0) << c.players << " players, slot " << slot;
            EXPECT_EQ(driverIsComputer(*gm.list_Cars[slot]), !human) << c.players << " players, slot " << slot;
        }
    }
}

} // namespace
} // namespace velox::test
