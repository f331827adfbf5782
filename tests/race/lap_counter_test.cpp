// The lap counter of a race: how it ranks the cars, what the position, lap and timer
// displays read, and how crossing the start line after the last lap ends the race. The
// cars are the designer's (test mode), so the test sets their laps and distances itself.

#include "race/race_fixture.h"

#include "common/time_texts.h"
#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

#include <array>

namespace velox::test {
namespace {

class LapCounterTest : public ::testing::Test {
protected:
    /// Four cars in slots 0 to 3, named as given (two slots may share a name), and the
    /// HUD labels. `players` is 1 or 2: with 2, slot 1 is driven by a person.
    void build(int players = 1, std::array<const char*, 4> names = {"Car_A", "Car_B", "Car_C", "Car_D"}) {
        f->settings->inventoryItem[0].b_TestMode = true;
        for (int slot = 0; slot < 4; ++slot) {
            Object& o = f->designerCar(names[slot], slot + 1);
            o.addComponent<BoxCollider>();
            if (slot == 1 && players == 2) o.getComponent<CarAI>()->setEnabled(false);
            cars[slot] = &o;
        }
        LapCounter& lc = *f->lapCounter;
        lc.carProgressDistance.assign(4, 0.f);
        lc.carLap.assign(4, 1);
        lc.carTime.assign(4, 0.f);
        lc.raceFinished.assign(4, false);
        lc.carPosition.assign(4, 0);
        lc.inventoryItemCar = f->inventory;
        lc.Txt_P1 = &label("Txt_P1");
        lc.Txt_P2 = &label("Txt_P2");
        lc.Txt_P1_Lap = &label("Txt_P1_Lap");
        lc.Txt_P2_Lap = &label("Txt_P2_Lap");
        lc.Txt_Timer = &label("Txt_Timer");
        lc.Txt_P2_Timer = &label("Txt_P2_Timer");
        f->choose("Arcade", players);
        f->start();
        ASSERT_TRUE(lc.initDone) << "test mode: the lap counter collected the cars itself";
    }
    Text& label(const std::string& name) { return f->track->createObject(name).addComponent<Text>(); }
    CarPathFollow& follower(int slot) { return *cars[slot]->getComponent<CarPathFollow>(); }
    /// Where each car stands: laps started and metres into the lap.
    void place(std::array<int, 4> laps, std::array<float, 4> metres) {
        for (int s = 0; s < 4; ++s) {
            follower(s).iLapCounter = laps[s];
            follower(s).progressDistance = metres[s];
        }
    }
    /// The car of `slot` drives into the start line with its lap count at `lap`.
    void cross(int slot, int lap) {
        follower(slot).iLapCounter = lap;
        f->lapCounter->onTriggerEnter(*cars[slot]->getComponent<BoxCollider>());
    }
    bool raceEnded() { return f->menu->CurrentPage == 10; }
    std::array<int, 4> positions() {
        const auto& p = f->lapCounter->carPosition;
        return {p[0], p[1], p[2], p[3]};
    }

    /// A new race, for each case of a table.
    void fresh() {
        f.reset();
        f = std::make_unique<RaceFixture>();
    }

    std::unique_ptr<RaceFixture> f = std::make_unique<RaceFixture>();
    std::array<Object*, 4> cars{};
};

// ---- ranking -----------------------------------------------------------------------

TEST_F(LapCounterTest, BeforeTheTimerRunsTheDisplaysReadFourAndThreeOfFour) {
    build(2);
    f->lapCounter->trackLengthReference = 500;
    place({1, 1, 1, 1}, {40, 30, 20, 10}); // player 1 leads, player 2 second
    f->world.stepFrames(15);
    EXPECT_EQ(f->lapCounter->Txt_P1->text, "4/4");
    EXPECT_EQ(f->lapCounter->Txt_P2->text, "3/4");
    EXPECT_EQ(positions(), (std::array<int, 4>{0, 0, 3, 4})) << "players' positions wait for the timer";
}

TEST_F(LapCounterTest, RanksByLapsAndDistanceWithEqualTotalsToTheHigherSlot) {
    struct Case {
        float trackLength;
        std::array<int, 4> laps;
        std::array<float, 4> metres;
        std::array<int, 4> positions;
    };
    const Case cases[] = {
        {500, {1, 1, 1, 1}, {10, 20, 30, 40}, {4, 3, 2, 1}},
        {500, {2, 1, 1, 1}, {5, 400, 300, 200}, {1, 2, 3, 4}}, // a lap more beats any distance
        {500, {1, 1, 1, 1}, {50, 50, 50, 50}, {4, 3, 2, 1}},   // equal: the higher slot first
        {500, {1, 2, 1, 2}, {100, 0.f, 100, 0.f}, {4, 2, 3, 1}},
        {0, {3, 1, 1, 1}, {5, 10, 20, 30}, {4, 3, 2, 1}}, // no track path: distance in the lap alone
        {500, {1, 1, 1, 1}, {10.0002f, 10.0001f, 0, 0}, {2, 1, 4, 3}}, // the same millimetre: a tie
    };
    for (const Case& c : cases) {
        fresh();
        build();
        f->lapCounter->Track = nullptr;
        f->lapCounter->trackLengthReference = c.trackLength;
        f->manager->RaceStart();
        place(c.laps, c.metres);
        f->world.stepFrames(2); // the timer runs from the second frame
        EXPECT_EQ(positions(), c.positions) << "track " << c.trackLength << ", slot 0 at lap " << c.laps[0] << " + "
                                            << c.metres[0];
    }
}

TEST_F(LapCounterTest, PositionsFollowEveryFrameWhileTheDisplaysChangeEveryFifthOfASecond) {
    build(2);
    f->lapCounter->trackLengthReference = 500;
    f->manager->RaceStart();
    place({1, 1, 1, 1}, {40, 30, 20, 10});
    // Wait for a rewrite of the displays.
    for (int i = 0; i < 12 && f->lapCounter->Txt_P1->text != "1/4"; ++i) f->world.stepFrames(1);
    ASSERT_EQ(f->lapCounter->Txt_P1->text, "1/4");
    EXPECT_EQ(f->lapCounter->Txt_P2->text, "2/4");

    place({1, 1, 1, 1}, {10, 40, 20, 30}); // player 2 takes the lead, player 1 falls to last
    f->world.stepFrames(1);
    EXPECT_EQ(positions(), (std::array<int, 4>{4, 1, 3, 2})) << "recorded at once";
    EXPECT_EQ(f->lapCounter->Txt_P1->text, "1/4") << "the display waits for its refresh";
    f->world.runFor(0.2 + 0.02);
    EXPECT_EQ(f->lapCounter->Txt_P1->text, "4/4");
    EXPECT_EQ(f->lapCounter->Txt_P2->text, "1/4");
}

TEST_F(LapCounterTest, AFinishedCarKeepsItsPositionWhileTheOthersGoOn) {
    build(2);
    f->lapCounter->trackLengthReference = 500;
    f->manager->RaceStart();
    place({4, 4, 3, 3}, {1, 2, 400, 300});
    f->world.runFor(0.3);
    ASSERT_EQ(positions(), (std::array<int, 4>{2, 1, 3, 4}));
    cross(0, 4);
    ASSERT_TRUE(f->lapCounter->raceFinished[0]);
    place({4, 4, 4, 4}, {1, 2, 30, 20}); // both computer cars pass player 1 after the line
    f->world.runFor(0.3);
    EXPECT_EQ(f->lapCounter->carPosition[0], 2) << "player 1 finished second";
    EXPECT_EQ(f->lapCounter->Txt_P1->text, "2/4");
    EXPECT_EQ(f->lapCounter->carPosition[2], 1) << "the others are ranked with player 1's entry";
    EXPECT_EQ(f->lapCounter->carPosition[1], 3);
}

// ---- the start line ----------------------------------------------------------------

TEST_F(LapCounterTest, ThreeLapRaceShowsEachLapThenRecordsTheFinishOnce) {
    build(2);
    f->manager->RaceStart();
    LapCounter& lc = *f->lapCounter;
    cross(0, 1);
    EXPECT_EQ(lc.Txt_P1_Lap->text, "1/3");
    cross(0, 2);
    EXPECT_EQ(lc.Txt_P1_Lap->text, "2/3");
    cross(0, 3);
    EXPECT_EQ(lc.Txt_P1_Lap->text, "3/3");
    EXPECT_FALSE(lc.raceFinished[0]);
    f->world.runFor(1.0);
    cross(0, 4);
    EXPECT_EQ(lc.Txt_P1_Lap->text, "3/3") << "the display keeps the last lap";
    EXPECT_TRUE(lc.raceFinished[0]);
    EXPECT_FLOAT_EQ(lc.carTime[0], lc.Timer);
    EXPECT_TRUE(f->manager->list_Cars[0]->raceIsFinished);
    EXPECT_EQ(lc.Txt_P2_Lap->text, "1/3") << "player 2's display is theirs alone";

    const float finishTime = lc.carTime[0];
    const std::string heldTime = lc.Txt_Timer->text;
    EXPECT_EQ(heldTime, RaceTimeText(finishTime));
    f->world.runFor(1.0);
    cross(0, 4);
    EXPECT_FLOAT_EQ(lc.carTime[0], finishTime) << "a finished car crossing again changes nothing";
    EXPECT_EQ(lc.Txt_Timer->text, heldTime) << "player 1 keeps seeing their own time";
    EXPECT_EQ(lc.Txt_P2_Timer->text, RaceTimeText(lc.Timer)) << "player 2's timer runs on";
    EXPECT_GT(lc.Timer, finishTime + 0.9f);
}

TEST_F(LapCounterTest, SwitchedOffItShowsNoLapAndRecordsNoFinish) {
    f->inventory->b_LapCounter = false;
    build();
    cross(0, 2);
    cross(0, 4);
    EXPECT_FALSE(f->lapCounter->b_ActivateLapCounter) << "taken from the car inventory on the first frame";
    EXPECT_NE(f->lapCounter->Txt_P1_Lap->text, "2/3");
    EXPECT_FALSE(f->lapCounter->raceFinished[0]);
}

TEST_F(LapCounterTest, CurrentScoreIsPlayerOnesTimeInMillisecondsHalvesToEven) {
    struct Case {
        float timer;
        int score;
    };
    // 0.0625 s and 0.1875 s are exactly 62.5 ms and 187.5 ms.
    const Case cases[] = {{0.0625f, 62}, {0.1875f, 188}, {83.25f, 83250}, {61.0004f, 61000}};
    for (const Case& c : cases) {
        fresh();
        build();
        f->lapCounter->Timer = c.timer;
        cross(0, 4);
        EXPECT_EQ(f->prefs->getInt(PrefKeys::CurrentScore, -1), c.score) << c.timer;
    }
}

TEST_F(LapCounterTest, OnePlayerRaceEndsWhenPlayerOneFinishesWhateverTheComputerCarsDo) {
    build(1);
    f->manager->RaceStart();
    f->world.runFor(0.5);
    cross(2, 4);
    EXPECT_TRUE(f->lapCounter->raceFinished[2]);
    EXPECT_GT(f->lapCounter->carTime[2], 0.f);
    EXPECT_FALSE(f->prefs->hasKey(PrefKeys::CurrentScore)) << "a computer car only records its time";
    EXPECT_FALSE(raceEnded());
    cross(1, 4);
    EXPECT_FALSE(raceEnded()) << "slot 1 is a computer car in a one-player race";
    cross(0, 4);
    EXPECT_TRUE(raceEnded());
    EXPECT_TRUE(f->prefs->hasKey(PrefKeys::CurrentScore));
}

TEST_F(LapCounterTest, TwoPlayerRaceEndsWhenTheSecondPlayerFinishesInEitherOrder) {
    for (const std::array<int, 2> order : {std::array<int, 2>{0, 1}, std::array<int, 2>{1, 0}}) {
        fresh();
        build(2);
        ASSERT_FALSE(f->lapCounter->player2IsManageByCPU);
        cross(3, 4);
        cross(order[0], 4);
        EXPECT_FALSE(raceEnded()) << "first finisher slot " << order[0];
        cross(order[1], 4);
        EXPECT_TRUE(raceEnded()) << "second finisher slot " << order[1];
        EXPECT_FALSE(f->prefs->hasKey(PrefKeys::CurrentScore)) << "no single score in a two-player race";
    }
}

TEST_F(LapCounterTest, TwoSlotsWithTheSameCarCountOnlyTheCarThatCrosses) {
    // Both players chose the same car: two copies of one template, with one name.
    build(2, {"Velox_Comet", "Velox_Comet", "Car_C", "Car_D"});
    cross(1, 2);
    EXPECT_EQ(f->lapCounter->Txt_P2_Lap->text, "2/3");
    EXPECT_NE(f->lapCounter->Txt_P1_Lap->text, "2/3") << "player 1's car has not crossed";
    cross(1, 4);
    EXPECT_TRUE(f->lapCounter->raceFinished[1]);
    EXPECT_FALSE(f->lapCounter->raceFinished[0]) << "player 1 is still racing";
    EXPECT_FALSE(f->manager->list_Cars[0]->raceIsFinished);
    EXPECT_FALSE(raceEnded());
    cross(0, 4);
    EXPECT_TRUE(raceEnded());
}

TEST_F(LapCounterTest, OnlyCarsWithAPathTrackerCount) {
    build(1);
    // A collider tagged "Car" without a path tracker, and an untagged one on a real car.
    Object& stray = f->scene().createObject("Stray");
    stray.setTag("Car");
    auto& strayBox = stray.addComponent<BoxCollider>();
    f->lapCounter->onTriggerEnter(strayBox);
    Object& part = f->scene().createObject("Bumper", &cars[0]->transform());
    auto& partBox = part.addComponent<BoxCollider>();
    follower(0).iLapCounter = 4;
    f->lapCounter->onTriggerEnter(partBox);
    EXPECT_FALSE(f->lapCounter->raceFinished[0]);
    // Player 1's own car, once it is no longer tagged "Car", is not counted either.
    cars[0]->setTag("Untagged");
    cross(0, 4);
    EXPECT_FALSE(f->lapCounter->raceFinished[0]);
    EXPECT_FALSE(raceEnded());
    cars[0]->setTag("Car");
    cross(0, 4);
    EXPECT_TRUE(raceEnded());
}

TEST_F(LapCounterTest, TimerRunsFromTheStartAndShowsTheRaceTimeText) {
    build(1);
    f->world.runFor(1.0);
    EXPECT_EQ(f->lapCounter->Timer, 0.f) << "stopped until the race starts";
    f->manager->RaceStart();
    f->world.runFor(61.5);
    EXPECT_NEAR(f->lapCounter->Timer, 61.5f, 0.03f);
    EXPECT_EQ(f->lapCounter->Txt_Timer->text, RaceTimeText(f->lapCounter->Timer));
    EXPECT_EQ(f->lapCounter->Txt_Timer->text.substr(0, 5), "1:01:");
    f->lapCounter->Pause();
    const float held = f->lapCounter->Timer;
    f->world.runFor(1.0);
    EXPECT_EQ(f->lapCounter->Timer, held) << "paused";
}

} // namespace
} // namespace velox::test
