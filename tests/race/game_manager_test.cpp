/*
 * Builds races through Game_Manager and checks the cars, cameras, displays, menu pages and
 * preferences they leave behind. A test first changes templates, settings or stored choices, then
 * calls start(), which runs the set-up; what the set-up reads has to be in place by then. The
 * tests of the finish go on to call RaceIsFinished() and run the world's clock past the wait,
 * because the final page opens later than the first one.
 */
#include "race/race_fixture.h"

#include "engine/core/engine.h"
#include "vehicle/triggers_ai.h"

#include "engine/services/application.h"
#include "engine/services/house_adverts.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace velox::test {
namespace {

// Compares axis by axis, so the distance between two accepted points can be a little more than
// eps.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

// Euler angles compare modulo 360.
bool sameAngles(const glm::vec3& a, const glm::vec3& b) {
    for (int i = 0; i < 3; ++i) {
        // Takes whole turns out of the difference: -90 and 270 differ by 360, which leaves 0.
        float d = std::fmod(std::fabs(a[i] - b[i]), 360.f);
        // Measures the shorter way round. For 359.995 and 0, d is 359.995 and 360 - d is 0.005,
        // which passes. The axes are compared one by one, so two different angle triples for the
        // same rotation still count as different.
        if (std::min(d, 360.f - d) > 1e-2f) return false;
    }
    return true;
}

// GoogleTest makes a new object for each TEST_F, so a test may change its race and preferences
// freely without touching the next one.
class GameManagerTest : public ::testing::Test {
protected:
    RaceFixture f;
};

// ---- the grid ----------------------------------------------------------------------

TEST_F(GameManagerTest, OnePlayerArcadeBuildsFourCarsWithThreeComputerDrivers) {
    // A car that already stands in the scene with player number 1. Outside test mode the race has
    // to remove it and put its own car in slot 0.
    f.designerCar("DesignerCar", 1);
    f.choose("Arcade", 1, {1, 0, 1, 0});
    f.start();

    Game_Manager& gm = *f.manager;
    ASSERT_EQ(gm.list_Cars.size(), 4u);
    // A name holds the slot and the chosen index: the stored choices {1, 0, 1, 0} give Car_0_1 for
    // slot 0 and Car_1_0 for slot 1.
    const char* expected[4] = {"Car_0_1", "Car_1_0", "Car_2_1", "Car_3_0"};
    for (int slot = 0; slot < 4; ++slot) {
        CarController* car = gm.list_Cars[slot];
        ASSERT_NE(car, nullptr) << "slot " << slot;
        EXPECT_EQ(car->object().name(), expected[slot]);
        EXPECT_EQ(car->playerNumber, slot + 1);
        EXPECT_EQ(RaceFixture::aiOn(car), slot != 0) << "slot " << slot;
        // Held by the countdown: each car took the race manager's switch when created.
        EXPECT_TRUE(car->b_CountdownActivate);
        EXPECT_EQ(car->gameManager, &gm);
    }
    EXPECT_EQ(f.find("DesignerCar"), nullptr);
    // Counting after a further frame also catches a car that is spawned late or a leftover that
    // was not removed.
    f.world.stepFrames(1);
    EXPECT_EQ(f.carsInScene().size(), 4u);

    EXPECT_FALSE(gm.Player2Position->activeSelf());
    EXPECT_FALSE(gm.Player2PositionPart2->activeSelf());
    EXPECT_FALSE(gm.Player2LapCounter->activeSelf());
    EXPECT_TRUE(gm.Player1Position->activeSelf());
    EXPECT_FALSE(gm.cam_P2->object().activeSelf());
    EXPECT_EQ(gm.cam_P1->target, gm.list_Cars[0]->camTarget);
    // With one player the camera keeps the rectangle the scene gave it, while two players get half
    // the screen each.
    EXPECT_EQ(gm.cam_P1->object().getComponent<Camera>()->rect(), f.cameraRect);
    EXPECT_FALSE(gm.obj_LineSplitScreen_Part_01->activeSelf());
    EXPECT_FALSE(gm.obj_LineSplitScreen_Part_02->activeSelf());
    EXPECT_TRUE(f.countdown->b_ActivateCountdown);
    EXPECT_EQ(f.menu->CurrentPage, 5);
    // Goes through the eleven pages, so a second page left open fails as well as a missing page 5.
    for (int page = 0; page < 11; ++page)
        EXPECT_EQ(f.menu->List_GroupCanvas[page]->object().activeSelf(), page == 5) << "page " << page;
    // The lap counter collected the same cars.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(f.lapCounter->carController[slot], gm.list_Cars[slot]);
    // Slot 1 has a computer driver here, so the lap counter must not treat it as a second player.
    EXPECT_TRUE(f.lapCounter->player2IsManageByCPU);
    EXPECT_TRUE(f.lapCounter->initDone);
    EXPECT_TRUE(f.world.logged("Game Mode : Arcade"));
    EXPECT_TRUE(f.world.logged("HowManyPlayers : 1"));
}

TEST_F(GameManagerTest, TwoPlayerArcadeMakesSlotOneHumanAndSplitsTheScreen) {
    // Hidden beforehand, so the checks below prove that the set-up switches these two on.
    f.manager->Player2Position->setActive(false);
    f.manager->Player2LapCounter->setActive(false);
    f.choose("Arcade", 2);
    f.start();

    Game_Manager& gm = *f.manager;
    ASSERT_NE(gm.list_Cars[1], nullptr);
    EXPECT_FALSE(RaceFixture::aiOn(gm.list_Cars[0]));
    EXPECT_FALSE(RaceFixture::aiOn(gm.list_Cars[1]));
    EXPECT_TRUE(RaceFixture::aiOn(gm.list_Cars[2]));
    EXPECT_TRUE(RaceFixture::aiOn(gm.list_Cars[3]));
    EXPECT_TRUE(gm.Player2Position->activeSelf());
    EXPECT_TRUE(gm.Player2PositionPart2->activeSelf());
    EXPECT_TRUE(gm.Player2LapCounter->activeSelf());
    EXPECT_TRUE(gm.cam_P2->object().activeSelf());
    EXPECT_EQ(gm.cam_P2->target, gm.list_Cars[1]->camTarget);
    EXPECT_EQ(gm.cam_P1->target, gm.list_Cars[0]->camTarget);
    // The rectangle is x, y, width and height as fractions of the screen: player 1 has the left
    // half, and player 2 starts at 0.5 with the same width, so the halves meet without overlap.
    EXPECT_EQ(gm.cam_P1->object().getComponent<Camera>()->rect(), glm::vec4(0.f, 0.f, 0.5f, 1.f));
    EXPECT_EQ(gm.cam_P2->object().getComponent<Camera>()->rect(), glm::vec4(0.5f, 0.f, 0.5f, 1.f));
    EXPECT_TRUE(gm.obj_LineSplitScreen_Part_01->activeSelf());
    EXPECT_TRUE(gm.obj_LineSplitScreen_Part_02->activeSelf());
    EXPECT_FALSE(f.lapCounter->player2IsManageByCPU);
}

// Slot 1's driver and player 2's displays follow "HowManyPlayers"; any count other than
// 1 or 2 leaves both as the template and the scene made them.
TEST(GameManagerPlayers, SlotOneDriverAndDisplaysByPlayerCount) {
    struct Case {
        int players;
        bool templateAI;
        bool displaysShown;
        bool expectAI;
        bool expectShown;
    };
    // For 1 and 2 players the starting values are the opposite of the expected ones, so the case
    // passes only if the set-up changes them. With 1 player the driver starts off and must come
    // on, and the displays start shown and must go. For 0 and 3 the values before and after are
    // equal.
    const Case cases[] = {
        {1, false, true, true, false},
        {2, true, false, false, true},
        {0, false, false, false, false},
        {3, true, true, true, true},
    };
    for (const Case& c : cases) {
        RaceFixture f;
        // The switch is set on the template before the start, because the car on the grid takes
        // its state from there.
        f.inventory->inventoryItem[1].Cars[0]->getComponent<CarAI>()->setEnabled(c.templateAI);
        for (Object* o : {f.manager->Player2Position, f.manager->Player2PositionPart2, f.manager->Player2LapCounter})
            o->setActive(c.displaysShown);
        f.choose("Arcade", c.players);
        f.start();
        ASSERT_NE(f.manager->list_Cars[1], nullptr);
        EXPECT_EQ(RaceFixture::aiOn(f.manager->list_Cars[1]), c.expectAI) << c.players << " players";
        for (Object* o : {f.manager->Player2Position, f.manager->Player2PositionPart2, f.manager->Player2LapCounter})
            EXPECT_EQ(o->activeSelf(), c.expectShown) << c.players << " players: " << o->name();
    }
}

TEST_F(GameManagerTest, TimeTrialPlacesOneCarFromSlotZeroOnTheFourthStart) {
    f.choose("TimeTrial", 1, {1, 1, 1, 1});
    f.start();

    Game_Manager& gm = *f.manager;
    ASSERT_NE(gm.list_Cars[0], nullptr);
    EXPECT_EQ(gm.list_Cars[0]->object().name(), "Car_0_1");
    EXPECT_FALSE(RaceFixture::aiOn(gm.list_Cars[0]));
    // The list keeps its four entries and the unused ones are null, so code that walks list_Cars
    // must test each entry.
    for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(gm.list_Cars[slot], nullptr);
    EXPECT_EQ(f.carsInScene().size(), 1u);
    // The car comes from slot 0 but stands on the fourth start, index 3. In an Arcade race slot 0
    // uses index 0.
    const glm::vec3 p = f.startPositions[3];
    EXPECT_TRUE(near(gm.list_Cars[0]->transform().position(), {p.x, p.y + 0.15f, p.z}));
    for (Object* o : {gm.Player1Position, gm.Player1PositionPart2, gm.Player2Position, gm.Player2PositionPart2,
                      gm.Player2LapCounter})
        EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_TRUE(gm.Player1LapCounter->activeSelf());
    EXPECT_FALSE(gm.cam_P2->object().activeSelf());
}

TEST_F(GameManagerTest, CarsStandFifteenCentimetresAboveTheirStartWithItsRotation) {
    f.choose("Arcade", 1);
    f.start();
    for (int slot = 0; slot < 4; ++slot) {
        const CarController* car = f.manager->list_Cars[slot];
        ASSERT_NE(car, nullptr);
        const glm::vec3 p = f.startPositions[slot];
        // The height is added to the start's own y, so a start at y = 2 puts the car at 2.15; x
        // and z are unchanged.
        EXPECT_TRUE(near(car->transform().position(), {p.x, p.y + 0.15f, p.z})) << "slot " << slot;
        EXPECT_TRUE(sameAngles(car->transform().eulerAngles(), f.startAngles[slot])) << "slot " << slot;
    }
}

TEST_F(GameManagerTest, CreationShowsPageSevenAndMarksTheGameAsOnTrack) {
    f.choose("Arcade", 1);
    // Activates the scene directly instead of calling start(), so page 7 can be seen before the
    // rest of the set-up moves on to page 5. The track is given away here, and objects for it
    // would have to be added earlier.
    f.world.engine.scenes().setActive(std::move(f.track));
    EXPECT_EQ(f.menu->CurrentPage, 7);
    EXPECT_TRUE(f.menu->List_GroupCanvas[7]->object().activeSelf());
    EXPECT_FALSE(f.menu->List_GroupCanvas[0]->object().activeSelf());
    EXPECT_EQ(f.prefs->getInt(PrefKeys::WeAreOnTrack), 1);
    EXPECT_EQ(f.manager->lapcounter, f.lapCounter);
    EXPECT_EQ(f.manager->countdown, f.countdown);
    EXPECT_EQ(Game_Manager::instance, f.manager);
}

TEST_F(GameManagerTest, LapDisplaysShowTheFirstLapOfTheRace) {
    // Changed before the start, because the set-up writes the lap total into the labels.
    f.lapCounter->lapNumber = 5;
    f.choose("Arcade", 2);
    f.start();
    EXPECT_EQ(f.manager->Player1LapCounter->getComponent<Text>()->text, "1/5");
    EXPECT_EQ(f.manager->Player2LapCounter->getComponent<Text>()->text, "1/5");
}

// ---- bad and missing input ---------------------------------------------------------

TEST_F(GameManagerTest, StoredCarBeyondTheSlotListTakesTheSlotsFirstCar) {
    // One index is past the end of its slot's list and one is below zero. Both fall back to index
    // 0, and both are logged with the stored value.
    f.choose("Arcade", 1, {7, -1, 0, 0});
    f.start();
    ASSERT_NE(f.manager->list_Cars[0], nullptr);
    EXPECT_EQ(f.manager->list_Cars[0]->object().name(), "Car_0_0");
    EXPECT_EQ(f.manager->list_Cars[1]->object().name(), "Car_1_0");
    EXPECT_TRUE(f.world.logged("stored car 7"));
    EXPECT_TRUE(f.world.logged("stored car -1"));
}

TEST_F(GameManagerTest, UnknownModePlacesNoCarAndPointsNoCamera) {
    f.choose("Rally", 1);
    f.start();
    EXPECT_TRUE(f.carsInScene().empty());
    // An unknown mode still leaves a list of four, filled with nulls, so indexing it by slot stays
    // valid.
    ASSERT_EQ(f.manager->list_Cars.size(), 4u);
    for (CarController* car : f.manager->list_Cars) EXPECT_EQ(car, nullptr);
    EXPECT_EQ(f.manager->cam_P1->target, nullptr);
}

TEST_F(GameManagerTest, MissingStartPositionLeavesThatCarAsItsTemplateMadeIt) {
    // The template carries number 3, which a car of slot 2 has in a full grid (slot + 1), and a
    // position that the check can recognise.
    f.inventory->inventoryItem[2].Cars[0]->getComponent<CarController>()->playerNumber = 3;
    f.inventory->inventoryItem[2].Cars[0]->transform().setPosition({50, 2, 50});
    // Start names count from 1, so "03" belongs to slot 2. Switching the object off is enough for
    // the race to treat it as missing.
    f.track->find("Start_Position_03")->setActive(false);
    f.choose("Arcade", 1);
    f.start();
    CarController* car = f.manager->list_Cars[2];
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(near(car->transform().position(), {50, 2, 50}));
    EXPECT_EQ(f.carsInScene().size(), 4u);
}

TEST_F(GameManagerTest, SlotWithoutCarsIsSkippedWithALoggedLine) {
    // With an empty list there is no first car to fall back to, so the slot stays null and the
    // other slots are filled as usual.
    f.inventory->inventoryItem[3].Cars.clear();
    f.choose("Arcade", 1);
    f.start();
    EXPECT_EQ(f.manager->list_Cars[3], nullptr);
    EXPECT_NE(f.manager->list_Cars[2], nullptr);
    EXPECT_TRUE(f.world.logged("grid slot 3"));
}

TEST_F(GameManagerTest, MissingProjectSettingsAreReportedOnceAndTheRaceGoesOn) {
    f.manager->inventoryItemList = nullptr;
    f.choose("Arcade", 1);
    f.start();
    int lines = 0;
    // A matching line adds 1, so the total tells one report from a report at each use of the
    // settings.
    for (const auto& l : f.world.logLines) lines += l.find("InventoryGlobalPrefs") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(f.carsInScene().size(), 4u);
}

TEST_F(GameManagerTest, MissingCarInventorySpawnsNothingWithoutCrashing) {
    f.manager->inventoryItemCar = nullptr;
    f.choose("Arcade", 1);
    f.start();
    EXPECT_TRUE(f.carsInScene().empty());
    EXPECT_TRUE(f.world.logged("InventoryCar"));
    // The car inventory can switch the countdown off; without an inventory it stays on.
    EXPECT_TRUE(f.manager->b_UseCountdown);
}

// ---- bindings ----------------------------------------------------------------------

TEST_F(GameManagerTest, StoredBindingMarkerMeansNoBindingIsRewritten) {
    // This one key is the marker. Once it exists no defaults are written, not even for keys that
    // are missing, so a partly filled store stays partly filled.
    f.prefs->setString("PP_1_Desktop_Left", "A");
    f.choose("Arcade", 1);
    f.start();
    EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Left"), "A");
    EXPECT_FALSE(f.prefs->hasKey("PP_1_Desktop_Right"));
    EXPECT_FALSE(f.prefs->hasKey("PP_2_Pad_Break"));
}

TEST_F(GameManagerTest, NoStoredBindingsWritesTheBuiltInDefaults) {
    f.choose("Arcade", 1);
    f.start();
    int bindingKeys = 0;
    // rfind with position 0 can match only at the start of the key, so this is a prefix test.
    for (const auto& [key, value] : f.prefs->values())
        if (key.rfind("PP_", 0) == 0) ++bindingKeys;
    // Two players, two devices and nine actions make 2 x 2 x 9 = 36. Actions without a binding
    // count too, because their keys are written with an empty value.
    EXPECT_EQ(bindingKeys, 36);
    EXPECT_EQ(f.prefs->getString("PP_1_Desktop_Left"), "LeftArrow");
    EXPECT_EQ(f.prefs->getString("PP_2_Desktop_Respawn"), "C");
    EXPECT_EQ(f.prefs->getString("PP_1_Pad_Pause"), "Joystick1Button9");
    EXPECT_EQ(f.prefs->getInt("WeAreOnTrack"), 1);
}

// ---- test mode, tuning zone, second manager ----------------------------------------

TEST_F(GameManagerTest, TestModeRacesTheDesignersCarsAndShowsTheOverlay) {
    f.settings->inventoryItem[0].b_TestMode = true;
    f.settings->inventoryItem[0].Canvas_TestMode = &f.templates->createObject("TestOverlay");
    // The player number decides the slot: numbers 1 and 3 land in slots 0 and 2, and slots 1 and 3
    // get no car.
    Object& designer1 = f.designerCar("Designer_P1", 1);
    Object& designer2 = f.designerCar("Designer_P3", 3);
    f.choose("Arcade", 1);
    f.start();

    EXPECT_EQ(f.carsInScene().size(), 2u);
    EXPECT_EQ(f.manager->list_Cars[0], designer1.getComponent<CarController>());
    EXPECT_EQ(f.manager->list_Cars[2], designer2.getComponent<CarController>());
    // The template is called TestOverlay, so the object in the race goes by this fixed name and
    // not by the template's.
    EXPECT_NE(f.find("Canvas_TestMode"), nullptr);
    EXPECT_EQ(f.menu->CurrentPage, 0);
    EXPECT_TRUE(f.menu->List_GroupCanvas[0]->object().activeSelf());
    EXPECT_FALSE(f.menu->List_GroupCanvas[7]->object().activeSelf());
    EXPECT_TRUE(f.countdown->b_ActivateCountdown);
    EXPECT_EQ(f.manager->cam_P1->target, f.manager->list_Cars[0]->camTarget);
    // The lap counter collects the designer's cars itself in test mode.
    EXPECT_TRUE(f.lapCounter->initDone);
    EXPECT_EQ(f.lapCounter->carController[0], f.manager->list_Cars[0]);
    EXPECT_EQ(f.lapCounter->carController[2], f.manager->list_Cars[2]);
}

TEST_F(GameManagerTest, WithoutCountdownTestModeCarsAreFreeAtOnce) {
    f.settings->inventoryItem[0].b_TestMode = true;
    f.inventory->b_Countdown = false;
    Object& designer = f.designerCar("Designer_P1", 1);
    // The car is held on purpose. No countdown will run to release it, so the set-up itself has
    // to.
    designer.getComponent<CarController>()->b_CountdownActivate = true;
    f.start();
    EXPECT_FALSE(f.manager->b_UseCountdown);
    EXPECT_FALSE(f.countdown->b_ActivateCountdown);
    EXPECT_FALSE(designer.getComponent<CarController>()->b_CountdownActivate);
}

TEST_F(GameManagerTest, TuningZoneFreesTheSlotZeroCarAndChangesNoPage) {
    f.manager->b_TuningZone = true;
    Object& designer = f.designerCar("Tuning_P1", 1);
    f.choose("Arcade", 1);
    f.start();
    auto* car = designer.getComponent<CarController>();
    EXPECT_EQ(f.manager->list_Cars[0], car);
    // Free straight after start(), with no call to RaceStart().
    EXPECT_FALSE(car->b_CountdownActivate);
    EXPECT_FALSE(car->b_InitInputWhenGameStart);
    EXPECT_EQ(f.menu->CurrentPage, 0);
    EXPECT_EQ(f.carsInScene().size(), 1u);
}

TEST_F(GameManagerTest, SecondRaceManagerDestroysItsOwnObject) {
    // The second manager gets the same settings and cars, so it has what it needs to build a grid.
    // If it did, the last check would find more than four cars.
    Object& second = f.track->createObject("Game_Manager");
    auto& other = second.addComponent<Game_Manager>();
    other.inventoryItemList = f.settings;
    other.inventoryItemCar = f.inventory;
    f.choose("Arcade", 1);
    f.start();
    EXPECT_EQ(Game_Manager::instance, f.manager);
    // Runs a frame before counting, so an object whose destruction waits for the frame to end is
    // gone from the scene.
    f.world.stepFrames(1);
    int managers = 0;
    for (const auto& o : f.scene().objects())
        if (o->getComponent<Game_Manager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(Game_Manager::instance, f.manager);
    // Only one grid: the manager on its way out builds no race of its own.
    EXPECT_EQ(f.carsInScene().size(), 4u);
}

// ---- car list ----------------------------------------------------------------------

TEST_F(GameManagerTest, PhoneSwitchOverwritesEveryCarsOffsets) {
    for (bool mobile : {false, true}) {
        RaceFixture g;
        // The templates get offsets that differ from the phone values, 0.5 against 2 and 0.25
        // against 3. The result then shows whether a car kept its own numbers or had them
        // overwritten.
        for (auto& item : g.inventory->inventoryItem)
            for (Object* car : item.Cars) {
                car->getComponent<CarController>()->offsetSpeedForMobile = 0.5f;
                car->getComponent<CarController>()->offsetRotationForMobile = 0.25f;
            }
        g.inventory->b_mobile = mobile;
        g.inventory->mobileMaxSpeedOffset = 2;
        g.inventory->mobileWheelStearingOffsetReactivity = 3;
        g.choose("Arcade", 1);
        g.start();
        for (CarController* car : g.manager->list_Cars) {
            ASSERT_NE(car, nullptr);
            EXPECT_FLOAT_EQ(car->offsetSpeedForMobile, mobile ? 2.f : 0.5f);
            EXPECT_FLOAT_EQ(car->offsetRotationForMobile, mobile ? 3.f : 0.25f);
        }
    }
}

TEST_F(GameManagerTest, AiTriggersReceiveTheDriversInSlotOrder) {
    // The trigger has to be in the track before the start, since the set-up hands out the list of
    // drivers.
    Object& trigger = f.track->createObject("Trigger_01");
    trigger.setTag("TriggerAI");
    auto& triggers = trigger.addComponent<TriggersAI>();
    f.choose("Arcade", 1);
    f.start();
    // The player's car in slot 0 has an entry too, which keeps the index in this list equal to the
    // slot.
    ASSERT_EQ(triggers.l_Cars.size(), 4u);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(triggers.l_Cars[slot], f.manager->list_Cars[slot]->object().getComponent<CarAI>());
}

// ---- start and finish --------------------------------------------------------------

TEST_F(GameManagerTest, RaceStartReleasesOnlyTheCarsPresentAndStartsTheTimer) {
    // A time trial leaves three entries of list_Cars null, so RaceStart() must pass over them.
    f.choose("TimeTrial", 1);
    f.start();
    ASSERT_TRUE(f.manager->list_Cars[0]->b_CountdownActivate);
    f.manager->RaceStart();
    EXPECT_FALSE(f.manager->list_Cars[0]->b_CountdownActivate);
    EXPECT_TRUE(f.lapCounter->startTimer);
}

TEST_F(GameManagerTest, ArcadeWinShowsCongratulationsThenResultsAfterTheWait) {
    f.choose("Arcade", 1);
    f.start();
    f.manager->TimeBetweenCongratulationAndResultBoard = 1;
    // Set to another name first, so the check below proves that the finish puts "Submit" back.
    f.manager->inputModule->setSubmitInputName("Other");
    f.manager->RaceIsFinished();
    EXPECT_EQ(f.menu->CurrentPage, 10);
    EXPECT_EQ(f.manager->inputModule->submitInput(), "Submit");
    EXPECT_FALSE(f.manager->canvasMobileInputs->activeSelf());
    // The wait is 1 s: at 0.9 s the first page still shows, and at 0.9 + 0.2 = 1.1 s the results
    // have replaced it.
    f.world.runFor(0.9);
    EXPECT_EQ(f.menu->CurrentPage, 10);
    f.world.runFor(0.2);
    EXPECT_EQ(f.menu->CurrentPage, 6);
    EXPECT_EQ(f.manager->eventSystem->selected(), f.manager->buttonRestartGame_FirstSelectedGameObject);
}

TEST_F(GameManagerTest, TimeTrialWinOpensTheNameEntryWithThePlayersTime) {
    f.choose("TimeTrial", 1);
    f.start();
    // 83250 ms is 1 minute, 23 seconds and 250 milliseconds, which the page shows as 01:23:250.
    f.prefs->setInt(PrefKeys::CurrentScore, 83250);
    f.manager->RaceIsFinished();
    EXPECT_EQ(f.menu->CurrentPage, 10);
    f.world.runFor(2.05);
    EXPECT_EQ(f.menu->CurrentPage, 9);
    EXPECT_EQ(f.leaderboard->txt_Leaderboard_Score->text, "01:23:250");
    EXPECT_EQ(f.manager->eventSystem->selected(), f.manager->buttonValidateLetter_FirstSelectedGameObject);
}

TEST_F(GameManagerTest, AnyModeOtherThanArcadeEndsWithTheTimeTrialPages) {
    f.choose("Arcade", 1);
    f.start();
    // Changed after the grid was built, so the finish must read the stored mode again and not rely
    // on the one the race started with.
    f.prefs->setString(PrefKeys::Which_GameMode, "");
    f.manager->RaceIsFinished();
    f.world.runFor(2.05);
    EXPECT_EQ(f.menu->CurrentPage, 9);
}

TEST(GameManagerEndOfRace, ShowsAnAdvertOnlyWhenOneIsReady) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ready" : "not ready");
        RaceFixture r;
        // The engine takes ownership of the service and returns a reference, which stays usable
        // for the checks after the race.
        auto& ads = r.world.engine.setService(std::make_unique<HouseAdverts>(
            r.world.engine, std::vector<HouseAdvert>{{"pictures/track_01.png", {1280, 720}, "Track 01"}}, true));
        auto& app = r.world.engine.setService(std::make_unique<Application>(r.world.engine, nullptr));
        app.useAdvertising(ads);
        // The two cases differ only in this call: without it no advert is ready and the finish
        // shows none.
        if (ready) ads.initialize("velox", false);
        r.choose("Arcade", 1);
        r.start();
        r.manager->RaceIsFinished();
        // Checked before any time passes, so the advert is shown within RaceIsFinished() itself
        // and not after the wait.
        EXPECT_EQ(ads.shownCount(), ready ? 1 : 0);
        EXPECT_EQ(r.menu->CurrentPage, 10) << "the race ends the same way either way";
    }
}

} // namespace
} // namespace velox::test
