// Loading a car's bindings hands the touch buttons to that car only when it is player
// 1's; every other player number leaves the group as it was.

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/prefs/preference_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/init_mobile_inputs.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

TEST(TouchAttach, OnlyPlayerOneAttachesToTheTouchButtons) {
    struct Case {
        int playerNumber;
        bool groupInScene;
        bool attached;
    };
    const Case cases[] = {{1, true, true}, {2, true, false}, {3, true, false}, {1, false, false}};
    for (const Case& c : cases) {
        TestWorld w;
        registerGameTypes(w.engine.types());
        w.engine.setService(std::make_unique<PreferenceStore>(w.engine.log(), ""));
        Object& canvas = w.create(c.groupInScene ? "Canvas_MobileButtons" : "Canvas_Other");
        auto& group = canvas.addComponent<InitMobileInputs>();
        Object& carObject = w.create("Car");
        auto& car = carObject.addComponent<CarController>();
        car.setEnabled(false); // only its bindings are loaded here, it never drives
        car.playerNumber = c.playerNumber;
        w.stepFrames(1);
        car.UpdateCarInputs();
        EXPECT_EQ(group.carController, c.attached ? &car : nullptr) << "player " << c.playerNumber;
    }
}

} // namespace
} // namespace velox::test
