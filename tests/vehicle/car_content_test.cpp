// The designer data the race is built from: the car templates, the car inventory and
// the project settings, loaded from content/.

#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/check_car_on_his_back.h"
#include "vehicle/inventory_car.h"
#include "vehicle/inventory_global_prefs.h"

#include <gtest/gtest.h>

#include <set>

namespace velox::test {
namespace {

// Every test builds its own Content, so nothing loaded or spawned in one test reaches the next.
// The game's types are registered and the content root is set before the first asset is asked for;
// inventory() relies on both.
struct Content {
    Content() {
        registerGameTypes(world.engine.types());
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    }
    // A load error is recorded as a failure here but does not stop the caller, which still gets
    // the pointer. Callers therefore assert that it is not null before they read it.
    std::shared_ptr<const InventoryCar> inventory() {
        std::string error;
        auto a = world.engine.scenes().content().asset<InventoryCar>("assets/inventory_car.json", error);
        EXPECT_EQ(error, "");
        return a;
    }
    // Constructed before the constructor body runs, so the engine is ready to register types. In
    // the tests the inventory pointer is declared after the Content and is released before this
    // world goes.
    TestWorld world;
};

// No file is read here: these are the values a field keeps when nothing sets it. The two HUD
// switches start on and the mobile offsets start at zero, so they add nothing.
TEST(CarInventory, FreshAssetHasItsDefaults) {
    const InventoryCar fresh;
    EXPECT_TRUE(fresh.inventoryItem.empty());
    EXPECT_TRUE(fresh.b_Countdown);
    EXPECT_TRUE(fresh.b_LapCounter);
    EXPECT_FALSE(fresh.b_mobile);
    EXPECT_EQ(fresh.mobileMaxSpeedOffset, 0.f);
    EXPECT_EQ(fresh.mobileWheelStearingOffsetReactivity, 0.f);
    const ItemGlobalPrefs settings;
    EXPECT_FALSE(settings.b_TestMode);
    EXPECT_EQ(settings.Canvas_TestMode, nullptr);
}

TEST(CarInventory, EverySlotOffersTheSameCarsInOrderAndAFreshGridHasFourDifferentCars) {
    Content c;
    auto inventory = c.inventory();
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->inventoryItem.size(), 4u);
    // Cars are compared by name, not by pointer. A null entry becomes "(empty)", so a gap in one
    // list shows up as a mismatch instead of a crash.
    auto names = [](const ItemCar& slot) {
        std::vector<std::string> out;
        for (const Object* car : slot.Cars) out.push_back(car ? car->name() : "(empty)");
        return out;
    };
    // Index k is the same car in every slot: the computer slots' shuffle relies on it.
    const std::vector<std::string> first = names(inventory->inventoryItem[0]);
    EXPECT_EQ(first.size(), 6u) << "the game's six cars";
    // A set drops repeats, so the sizes agree only when the names all differ.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size()) << "no car twice in a list";
    for (const ItemCar& slot : inventory->inventoryItem) EXPECT_EQ(names(slot), first);
    // A slot with no stored choice takes its default: four different cars.
    std::set<std::string> freshGrid;
    // The default is an index into the shared list, so one list serves all four slots. at() throws
    // on an index past the end, which fails the test instead of reading stray memory.
    for (int slot = 0; slot < 4; ++slot) freshGrid.insert(first.at(PrefKeys::DefaultCarSelection(slot)));
    EXPECT_EQ(freshGrid.size(), 4u);

    std::string error;
    auto settings = c.world.engine.scenes().content().asset<InventoryGlobalPrefs>("assets/inventory_global_prefs.json", error);
    ASSERT_NE(settings, nullptr) << error;
    // Asserted because the next line reads element 0.
    ASSERT_FALSE(settings->inventoryItem.empty());
    EXPECT_FALSE(settings->inventoryItem[0].b_TestMode);
}

// Walks only the first slot's list; the inventory test holds the other slots to the same names in
// the same order. A failed EXPECT lets the remaining parts be checked, while a failed ASSERT
// guards a later dereference and ends the test, later cars included.
TEST(CarTemplates, EveryCarIsComplete) {
    Content c;
    auto inventory = c.inventory();
    ASSERT_NE(inventory, nullptr);
    for (const Object* car : inventory->inventoryItem[0].Cars) {
        // Adds the car's name to the failures below, which would otherwise not say which car is at
        // fault.
        SCOPED_TRACE(car->name());
        EXPECT_EQ(car->tag(), "Car");
        EXPECT_NE(car->getComponent<Rigidbody>(), nullptr);
        EXPECT_NE(car->getComponent<BoxCollider>(), nullptr);
        EXPECT_NE(car->getComponent<CarAI>(), nullptr);
        EXPECT_NE(car->getComponent<CarPathFollow>(), nullptr);
        const auto* cc = car->getComponent<CarController>();
        ASSERT_NE(cc, nullptr);
        ASSERT_EQ(cc->RayCastWheels.size(), 4u);
        // The order is part of the contract: 0 front right, 1 front left, 2 rear right, 3 rear
        // left. The wheel arrays further down use the same indices.
        const char* rays[4] = {"Ray_FR", "Ray_FL", "Ray_RR", "Ray_RL"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(cc->RayCastWheels[i], nullptr);
            EXPECT_EQ(cc->RayCastWheels[i]->name(), rays[i]);
        }
        // Front right is on the right (+x) and ahead (+z) of the car.
        EXPECT_GT(cc->RayCastWheels[0]->transform().localPosition().x, 0.f);
        // Local positions are used, so where the template itself stands does not matter. Only the
        // signs count, which leaves each car free to have its own track and wheelbase.
        EXPECT_GT(cc->RayCastWheels[0]->transform().localPosition().z, 0.f);
        EXPECT_LT(cc->RayCastWheels[2]->transform().localPosition().z, 0.f);
        // The visible wheels: a pivot per wheel ray in the same order (moved by the
        // suspension, the front two turned by the steering) and the spinning wheel in it.
        ASSERT_EQ(cc->Wheel_X_Rotate.size(), 4u);
        ASSERT_EQ(cc->Wheel_Z_Rotate.size(), 4u);
        const char* corners[4] = {"FR", "FL", "RR", "RL"};
        for (int i = 0; i < 4; ++i) {
            const std::string corner = corners[i];
            // Compares pointers, so a wheel wired to the wrong corner fails even though it is not
            // null. For i = 0 the pivot is Wheels/Mount_FR/Pivot_FR and the spinning wheel is its
            // child Wheel_FR.
            EXPECT_EQ(cc->Wheel_X_Rotate[i], car->findChild("Wheels/Mount_" + corner + "/Pivot_" + corner)) << corner;
            EXPECT_EQ(cc->Wheel_Z_Rotate[i], car->findChild("Wheels/Mount_" + corner + "/Pivot_" + corner + "/Wheel_" + corner))
                << corner;
        }
        EXPECT_EQ(cc->Grp_BodyPlusBlobShadow, car->findChild("Grp_BodyPlusBlobShadow"));
        ASSERT_NE(cc->Capsule_Front, nullptr);
        EXPECT_NE(cc->Capsule_Front->getComponent<CapsuleCollider>(), nullptr);
        ASSERT_NE(cc->Capsule_Rear, nullptr);
        EXPECT_NE(cc->Capsule_Rear->getComponent<CapsuleCollider>(), nullptr);
        ASSERT_NE(cc->BodyCollider, nullptr);
        EXPECT_NE(cc->BodyCollider->getComponent<BoxCollider>(), nullptr);
        ASSERT_NE(cc->ColliderCarOnBack, nullptr);
        EXPECT_TRUE(cc->ColliderCarOnBack->isTrigger());
        const auto* roof = cc->ColliderCarOnBack->object().getComponent<CheckCarOnHisBack>();
        ASSERT_NE(roof, nullptr);
        // The link must run both ways: the controller knows its roof collider, and the detector on
        // that collider points back to this same controller.
        EXPECT_EQ(roof->carController, cc);
        EXPECT_NE(cc->camTarget, nullptr);
        EXPECT_NE(cc->t_ApplyForce, nullptr);
        EXPECT_NE(cc->pivotCarSelection, nullptr);
        EXPECT_NE(cc->RespawnCloud, nullptr);
        // Must be this car's own component, not merely some path follower.
        EXPECT_EQ(cc->carPathFollow, car->getComponent<CarPathFollow>());
        EXPECT_NE(cc->audio_, nullptr);
        EXPECT_NE(cc->objSkid_Sound, nullptr);
        EXPECT_NE(cc->obj_CarImpact_Sound, nullptr);
        EXPECT_NE(cc->frontCapsuleCollider, nullptr);
    }
}

// The template's references point at its own children. In an instance they have to point at the
// matching children of the copy, or a spawned car would act on the template's parts.
TEST(CarTemplates, CopyKeepsReferencesInsideTheCopy) {
    Content c;
    auto inventory = c.inventory();
    ASSERT_NE(inventory, nullptr);
    const Object* tmpl = inventory->inventoryItem[0].Cars[0];
    Object& copy = c.world.scene().instantiate(*tmpl);
    const auto* cc = copy.getComponent<CarController>();
    ASSERT_NE(cc, nullptr);
    // Three kinds of reference are covered: a single object, an element of a list, and a component
    // on a child that refers back to the controller.
    EXPECT_EQ(cc->camTarget, copy.findChild("camTarget"));
    EXPECT_EQ(cc->RayCastWheels[1], copy.findChild("RayCastWheels/Ray_FL"));
    EXPECT_EQ(cc->ColliderCarOnBack->object().getComponent<CheckCarOnHisBack>()->carController, cc);
}

} // namespace
} // namespace velox::test
