// The car selection screen: showing a car on its stand, stepping, the computer slots'
// picks, and browsing with keys and sticks.
#include "frontend/front_end_world.h"

#include "common/pref_keys.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "frontend/car_selection.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/inventory_car.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace velox::test {
namespace {

// The order matters: the tests use a position in this list as the expected car index, and slots
// with more than four cars start again from the first.
const char* const kCars[] = {"templates/cars/velox_comet.json", "templates/cars/velox_bison.json",
                             "templates/cars/velox_hornet.json", "templates/cars/velox_viper.json"};

/// Four stands, an inventory whose slot s offers `counts[s]` cars (the game's four cars
/// in turn), the car page active; the screen's first frame has run.
struct CarScreen : FrontEndWorld {
    // counts gives the number of cars for each slot and also decides how many stands are built.
    // Pads are connected before the screen exists, so it finds them on its first frame.
    explicit CarScreen(std::vector<int> counts = {4, 4, 4, 4}, int pads = 0) {
        for (int p = 0; p < pads; ++p) input->queuePadConnected(input->newVirtualPadId(), "Pad " + std::to_string(p + 1));
        world.create("EventSystem");
        page = &world.create("Page_CarSelection");
        auto inventory = std::make_shared<InventoryCar>();
        for (int count : counts) {
            ItemCar item;
            for (int i = 0; i < count; ++i) item.Cars.push_back(templ(i % 4));
            inventory->inventoryItem.push_back(item);
        }
        // The screen's fields are filled in after it is added to an active object. That works
        // because its first frame runs only at the end of this constructor.
        screen = &world.create("CarSelection").addComponent<CarSelection>();
        screen->inventoryItemCar = inventory;
        screen->parentMenu = page;
        for (std::size_t s = 0; s < counts.size(); ++s) {
            Object& stand = world.create("Stand_" + std::to_string(s));
            // Stands differ in place and angle, so a car left at the origin or unturned is
            // noticed. Slot 2, for example, stands at x = 6 and is turned by 60 degrees.
            stand.transform().setPosition({3.f * static_cast<float>(s), 0.5f, 2.f});
            stand.transform().setEulerAngles({0.f, 30.f * static_cast<float>(s), 0.f});
            _ListOfCars slot;
            slot.pivotToSpawnCar = &stand;
            screen->ListOfCars.push_back(slot);
        }
        world.stepFrames(1);
    }
    // Returns the library's own template and not a copy, so a change made through this pointer
    // carries over to cars created from it later in the same world.
    Object* templ(int i) {
        std::string error;
        Object* t = world.engine.scenes().content().loadTemplate(kCars[i], error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    /// The car standing on a slot's stand now (after the frame's removals).
    Object* shown(int slot) {
        // Each call advances the world by one frame, so that a replaced car is gone before the
        // search.
        world.stepFrames(1);
        Object* stand = screen->ListOfCars[slot].pivotToSpawnCar;
        for (Transform* t : stand->transform().children()) {
            Object& marker = t->object();
            // The car is two levels below the stand, as the child of its marker, and is recognised
            // by its CarController. An empty stand gives null.
            for (Transform* c : marker.transform().children())
                if (c->object().getComponent<CarController>()) return &c->object();
        }
        return nullptr;
    }
    // The selected index, which can be set without the car on the stand changing; shown() tells
    // what is really there.
    int index(int slot) const { return screen->ListOfCars[slot].currentCarSelection; }
    std::string nameOfCar(int i) { return Object::withoutCloneSuffix(templ(i)->name()); }
    // Players count from 1 here, while the screen's slots count from 0: player 2 steps slot 1.
    void bind(int player, bool pad, int slot, const std::string& name) { prefs->setString(PrefKeys::BindingBySlot(player, pad, slot), name); }

    Object* page = nullptr;
    CarSelection* screen = nullptr;
};

TEST(CarSelection, AShownCarStandsFrozenAndSilentHungByItsMarkerAndIsRecorded) {
    CarScreen s;
    // A marker off the car's origin and turned: the car still hangs by it.
    Object* marker0 = s.templ(1)->getComponent<CarController>()->pivotCarSelection;
    ASSERT_NE(marker0, nullptr);
    // The marker is moved on the template, so the car that LoadNewCar creates below carries the
    // offset.
    marker0->transform().setLocalPosition({0.4f, 0.1f, -0.7f});
    marker0->transform().setLocalEulerAngles({0.f, 40.f, 0.f});
    // LoadNewCar takes the index from the slot, so the selection has to be set first.
    s.screen->ListOfCars[2].currentCarSelection = 1;
    s.screen->LoadNewCar(2);
    Object* car = s.shown(2);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), s.nameOfCar(1)) << "the clone suffix goes";
    auto* controller = car->getComponent<CarController>();
    EXPECT_TRUE(car->getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(car->getComponent<CarAI>()->enabled());
    for (AudioSource* a : {controller->audio_, controller->objSkid_Sound, controller->obj_CarImpact_Sound}) {
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->mute());
    }
    const Transform& stand = s.screen->ListOfCars[2].pivotToSpawnCar->transform();
    const Transform& marker = controller->pivotCarSelection->transform();
    // In the template the marker belongs to the car; on the stand the order is reversed, with the
    // marker under the stand and the car under the marker.
    EXPECT_EQ(marker.parent(), &stand);
    EXPECT_LT(glm::length(marker.position() - stand.position()), 1e-4f);
    // The absolute value is needed because q and -q are the same rotation. A dot product above
    // 0.9999 means the two differ by less than about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(marker.rotation(), stand.rotation())), 0.9999f);
    EXPECT_EQ(s.prefs->getString(PrefKeys::PlayerCar(2)), s.nameOfCar(1));
    EXPECT_EQ(s.prefs->getInt(PrefKeys::PlayerCarLastSelection(2), -1), 1);

    // Showing another replaces it: one car per stand.
    s.screen->NextCar(2);
    // The old car leaves the stand with the frame's removals, so counting children before this
    // step could find two.
    s.world.stepFrames(1);
    EXPECT_EQ(s.screen->ListOfCars[2].pivotToSpawnCar->transform().childCount(), 1u);
    EXPECT_EQ(s.shown(2)->name(), s.nameOfCar(2));
}

TEST(CarSelection, StepsWrapAtBothEnds) {
    struct Case {
        int cars, from;
        bool next;
        int to;
    };
    // With three cars, previous from 0 wraps to 2 and next from 2 wraps to 0. A list of one car
    // steps onto itself.
    for (const Case c : {Case{3, 0, false, 2}, Case{3, 2, true, 0}, Case{3, 1, true, 2}, Case{3, 1, false, 0}, Case{1, 0, true, 0}}) {
        CarScreen s({c.cars, 4, 4, 4});
        s.screen->ListOfCars[0].currentCarSelection = c.from;
        c.next ? s.screen->NextCar(0) : s.screen->lastCar(0);
        EXPECT_EQ(s.index(0), c.to) << c.cars << " cars, from " << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(s.shown(0)->name(), s.nameOfCar(c.to % 4));
        EXPECT_EQ(s.prefs->getInt(PrefKeys::PlayerCarLastSelection(0), -1), c.to);
    }
}

TEST(CarSelection, AnEmptyEntryIsReportedAndNothingIsRecorded) {
    CarScreen s;
    // The inventory is copied before an entry is emptied, so the one the screen started with keeps
    // its cars.
    auto inventory = std::make_shared<InventoryCar>(*s.screen->inventoryItemCar);
    inventory->inventoryItem[1].Cars[2] = nullptr;
    s.screen->inventoryItemCar = inventory;
    s.screen->ListOfCars[1].currentCarSelection = 2;
    s.screen->LoadNewCar(1);
    // The message counts the entry from 0 but the player from 1: entry 2 of slot index 1 reads as
    // slot 2, player 2.
    EXPECT_TRUE(s.world.logged("You need to add a car on slot 2 for player 2")) << "the slot warning names index and player";
    EXPECT_EQ(s.shown(1), nullptr);
    EXPECT_FALSE(s.prefs->hasKey(PrefKeys::PlayerCarLastSelection(1)));
}

TEST(CarSelection, SoloTheComputerSlotsGetTheOtherCarsInARandomOrder) {
    std::set<std::vector<int>> orders;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        CarScreen s;
        // Seeded after the screen's first frame and right before the picks, so whatever was drawn
        // during setup does not affect them.
        s.world.engine.random().seed(seed);
        s.prefs->setInt(PrefKeys::HowManyPlayers, 1);
        s.prefs->setInt(PrefKeys::PlayerCarLastSelection(0), 1);
        s.screen->initCarSelection(1);
        ASSERT_EQ(s.index(0), 1);
        std::vector<int> picks = {s.index(1), s.index(2), s.index(3)};
        std::vector<int> sorted = picks;
        std::sort(sorted.begin(), sorted.end());
        // Player 1 holds car 1, so the pool is 0, 2 and 3. Sorting removes the order, and a
        // repeated or taken car would break the match.
        EXPECT_EQ(sorted, (std::vector<int>{0, 2, 3})) << "seed " << seed << ": all different, none is player 1's";
        for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(s.prefs->getInt(PrefKeys::PlayerCarLastSelection(slot), -1), s.index(slot));
        orders.insert(picks);
    }
    // Three cars have 3 × 2 × 1 = 6 orders. With an even shuffle, the chance that 60 seeds miss
    // one of them is about 1 in 10,000, and fixed seeds make the result repeatable.
    EXPECT_EQ(orders.size(), 6u) << "a pool of three is shuffled fully: every order turns up";
}

TEST(CarSelection, TwoPlayersTheComputerSlotsShareWhatBothPlayersLeft) {
    std::set<std::vector<int>> orders;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        CarScreen s;
        s.world.engine.random().seed(seed);
        s.prefs->setInt(PrefKeys::HowManyPlayers, 2);
        // Player 1 has no stored choice and gets car 0, player 2 keeps car 2, so cars 1 and 3
        // remain for the two computer slots.
        s.prefs->setInt(PrefKeys::PlayerCarLastSelection(1), 2);
        s.screen->ListOfCars[1].currentCarSelection = 2;
        s.screen->initCarSelection(2);
        EXPECT_EQ(s.index(0), 0);
        EXPECT_EQ(s.index(1), 2);
        std::vector<int> picks = {s.index(2), s.index(3)};
        EXPECT_TRUE(picks == (std::vector<int>{1, 3}) || picks == (std::vector<int>{3, 1})) << "seed " << seed;
        orders.insert(picks);
    }
    EXPECT_EQ(orders.size(), 2u);
}

TEST(CarSelection, ComputerPicksAreAlwaysCarsOfTheirSlotsList) {
    // Slot 3 offers two cars while the picks run up to the slot count.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Player 1 falls back to car 0, leaving 1, 2 and 3 to hand out, but slot 3 has only
        // indices 0 and 1. A pick of 2 or 3 must not reach it unchanged, as it would point past
        // the end of its list.
        CarScreen s({4, 4, 4, 2});
        s.world.engine.random().seed(seed);
        s.prefs->setInt(PrefKeys::HowManyPlayers, 1);
        s.screen->initCarSelection(1);
        for (int slot = 1; slot < 4; ++slot) {
            EXPECT_GE(s.index(slot), 0);
            EXPECT_LT(s.index(slot), s.screen->carCount(slot)) << "seed " << seed << " slot " << slot;
            EXPECT_NE(s.shown(slot), nullptr);
        }
    }
}

TEST(CarSelection, AStoredSelectionOutsideTheListFallsBackToTheFirstCar) {
    struct Case {
        int slot, stored, cars, expected;
        bool fromTrackPage;
    };
    // With five cars, 4 is the last valid index and is kept, while 7 and -2 become 0. Slots 2 and
    // 3 are tried only from the track page, since the other route gives them random picks when two
    // people play.
    const Case cases[] = {
        {0, 7, 5, 0, false}, {0, -2, 5, 0, false}, {0, 4, 5, 4, false}, {1, 9, 4, 0, false},
        {2, 9, 4, 0, true},  {3, 5, 4, 0, true},   {3, 3, 4, 3, true},  {0, 8, 4, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<int> counts = {4, 4, 4, 4};
        counts[c.slot] = c.cars;
        CarScreen s(counts);
        s.prefs->setInt(PrefKeys::HowManyPlayers, 2);
        s.prefs->setInt(PrefKeys::PlayerCarLastSelection(c.slot), c.stored);
        if (c.fromTrackPage) s.screen->initCarSelectionFromTrackSelection();
        else s.screen->initCarSelection(2);
        EXPECT_EQ(s.index(c.slot), c.expected) << "slot " << c.slot << " stored " << c.stored;
        // The corrected index is written back, so the bad value does not return the next time the
        // screen opens.
        EXPECT_EQ(s.prefs->getInt(PrefKeys::PlayerCarLastSelection(c.slot), -1), c.expected);
        // The remainder maps an index to its template: the fifth car, index 4, is the first
        // template again.
        EXPECT_EQ(s.shown(c.slot)->name(), s.nameOfCar(c.expected % 4));
    }
}

TEST(CarSelection, BackFromTheTrackPageFillsOnlyEmptyStands) {
    CarScreen s;
    s.screen->ListOfCars[0].currentCarSelection = 3;
    s.screen->LoadNewCar(0);
    s.world.stepFrames(1);
    // Loading car 3 recorded a 3, which is overwritten here with 1. If the filled stand were
    // loaded again, it would show car 1 and the check would fail.
    s.prefs->setInt(PrefKeys::PlayerCarLastSelection(0), 1);
    s.prefs->setInt(PrefKeys::PlayerCarLastSelection(1), 2);
    s.screen->initCarSelectionFromTrackSelection();
    EXPECT_EQ(s.shown(0)->name(), s.nameOfCar(3)) << "a stand that shows a car keeps it";
    EXPECT_EQ(s.shown(1)->name(), s.nameOfCar(2));
    EXPECT_EQ(s.shown(2)->name(), s.nameOfCar(0)) << "absent: the first car";
}

TEST(CarSelection, KeysStepThePlayersCarsOncePerPress) {
    struct Case {
        const char* note;
        int players;
        const char* p1Left;
        const char* p1Right;
        std::vector<KeyCode> keys;
        int slot0, slot1; // indices after the press, both from 1 of 3
    };
    // Both slots start at 1, so left gives 0 and right gives 2. An arrow that is also the bound
    // key must not count twice: two steps left would go from 1 to 0 and wrap to 2.
    const Case cases[] = {
        {"bound key", 1, "A", "D", {Key::A}, 0, 1},
        {"arrow beside a bound key", 1, "A", "D", {Key::LeftArrow}, 0, 1},
        {"the arrow is the binding: one step", 1, "LeftArrow", "RightArrow", {Key::LeftArrow}, 0, 1},
        {"right arrow beside a bound key", 1, "A", "D", {Key::RightArrow}, 2, 1},
        {"not a browsing key", 1, "A", "D", {Key::Z}, 1, 1},
        {"two keys: the lower code decides", 1, "A", "RightArrow", {Key::A, Key::RightArrow}, 0, 1},
        {"two keys: a lower non-browsing key hides the other", 1, "A", "D", {Key::Z, Key::LeftArrow}, 1, 1},
        {"player 2's key in solo", 1, "A", "D", {static_cast<KeyCode>('s')}, 1, 1},
        {"player 2's key with two players", 2, "A", "D", {static_cast<KeyCode>('s')}, 1, 0},
        {"player 2 has no arrows", 2, "A", "D", {Key::LeftArrow}, 0, 1},
    };
    for (const Case& c : cases) {
        CarScreen s({3, 3, 4, 4});
        // Player count and bindings change after the screen has started, so these cases also rely
        // on it reading them while browsing and not just once at start.
        s.prefs->setInt(PrefKeys::HowManyPlayers, c.players);
        s.bind(1, false, PrefKeys::SlotLeft, c.p1Left);
        s.bind(1, false, PrefKeys::SlotRight, c.p1Right);
        // The binding is stored as a capital letter, while the key pressed in the cases is the
        // lower-case character; the two have to match.
        s.bind(2, false, PrefKeys::SlotLeft, "S");
        s.bind(2, false, PrefKeys::SlotRight, "F");
        s.screen->ListOfCars[0].currentCarSelection = 1;
        s.screen->ListOfCars[1].currentCarSelection = 1;
        s.press(c.keys);
        EXPECT_EQ(s.index(0), c.slot0) << c.note;
        EXPECT_EQ(s.index(1), c.slot1) << c.note;
    }
}

TEST(CarSelection, AFirstRunBrowsesWithTheDefaultBindings) {
    CarScreen s({4, 4, 4, 4}, 2);
    // The fixture's first frame has already run, and no test code has bound anything, so the
    // presses below work on what the screen wrote itself.
    ASSERT_TRUE(s.prefs->hasKey(PrefKeys::BindingsMarker())) << "written when the screen starts";
    s.prefs->setInt(PrefKeys::HowManyPlayers, 2);
    s.press(static_cast<KeyCode>('f')); // player 2's default right
    EXPECT_EQ(s.index(1), 1);
    s.input->queuePadAxis(s.input->pads()[0].deviceId, 1, 1.f); // player 1's stick
    s.world.stepFrames(2);
    EXPECT_EQ(s.index(0), 1);
}

TEST(CarSelection, BoundPadButtonsStepAndNothingMovesWhileThePageIsHidden) {
    CarScreen s({3, 3, 4, 4}, 1);
    s.prefs->setInt(PrefKeys::HowManyPlayers, 1);
    s.bind(1, true, PrefKeys::SlotRight, "Joystick1Button5");
    s.bind(1, true, PrefKeys::SlotLeft, "Joystick1Button4");
    const int pad = s.input->pads()[0].deviceId;
    auto button = [&](int b) {
        s.input->queuePadButton(pad, b, true);
        // The button is down for one frame and up for the next, so a following call counts as a
        // new press.
        s.world.stepFrames(1);
        s.input->queuePadButton(pad, b, false);
        s.world.stepFrames(1);
    };
    button(5);
    EXPECT_EQ(s.index(0), 1);
    button(4);
    EXPECT_EQ(s.index(0), 0);
    s.page->setActive(false);
    // The index is 0 at this point, and either input would move it to 1 if the hidden page still
    // listened.
    button(5);
    s.press(Key::RightArrow);
    EXPECT_EQ(s.index(0), 0);
}

TEST(CarSelection, AStickPushStepsOnceUntilTheStickComesBack) {
    CarScreen s({4, 4, 4, 4}, 2);
    s.prefs->setInt(PrefKeys::HowManyPlayers, 1);
    for (int p = 1; p <= 2; ++p) {
        // Left and right are bound to the same axis, so the sign of its value decides the
        // direction.
        s.bind(p, true, PrefKeys::SlotLeft, "Joystick" + std::to_string(p) + "Axis1");
        s.bind(p, true, PrefKeys::SlotRight, "Joystick" + std::to_string(p) + "Axis1");
    }
    const int pad1 = s.input->pads()[0].deviceId, pad2 = s.input->pads()[1].deviceId;
    auto stick = [&](int pad, float x, int frames) {
        // The axis keeps its value until another is queued, so frames is how long the stick is
        // held there.
        s.input->queuePadAxis(pad, 1, x);
        s.world.stepFrames(frames);
    };
    stick(pad1, 1.f, 5);
    EXPECT_EQ(s.index(0), 1) << "held right: one step";
    // 0.3 is enough to arm the next step; the stick need not return to exactly 0.
    stick(pad1, 0.3f, 1);
    stick(pad1, 1.f, 3);
    EXPECT_EQ(s.index(0), 2) << "back in the centre band, pushed again: one more";
    stick(pad1, 0.f, 1);
    stick(pad1, -0.9f, 3);
    EXPECT_EQ(s.index(0), 1) << "left steps back";
    // This differs from the keyboard, where player 2's keys do nothing in solo.
    stick(pad2, 1.f, 3);
    EXPECT_EQ(s.index(1), 1) << "pad 2's stick steps slot 1 even in solo";
    EXPECT_EQ(s.index(0), 1);
}

} // namespace
} // namespace velox::test
