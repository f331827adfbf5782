/*
 * Gathers the cars into lists indexed by grid slot, then ranks and times them until the human
 * players are done. InitCar fills the slots and sets initDone, without which onFrame does nothing;
 * after that each unpaused frame copies lap and distance from the cars, ranks them and, while
 * startTimer is set, advances Timer. Finishes come by a separate path: onTriggerEnter compares the
 * entering car's lap count with lapNumber and hands a finished slot to recordFinish. That stores
 * the time, freezes the slot's displays through raceFinished and, once the humans are done, calls
 * Game_Manager::RaceIsFinished.
 */
#include "race/lap_counter.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "common/smoothing.h"
#include "common/time_texts.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/path/track_path.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "race/game_manager.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/inventory_car.h"
#include "vehicle/inventory_global_prefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

/// Rounds to the nearest integer, halves to the even neighbour.
int roundHalfEven(double x) {
    // Taking the floor keeps diff in [0, 1) for negative input as well, so one set of comparisons
    // serves both signs.
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5) return static_cast<int>(lower) + 1;
    if (diff < 0.5) return static_cast<int>(lower);
    // Only an exact half gets here: 2.5 has the lower neighbour 2, which is even and is returned,
    // while 3.5 has 3 and goes up to 4.
    const int l = static_cast<int>(lower);
    return l % 2 == 0 ? l : l + 1;
}

// Reads a list entry by value and gives the fallback for an index outside the list. The per-slot
// lists are sized separately, so a slot valid in one may have no entry in another; reads through
// here then yield 0, false or null.
template <class T>
T at(const std::vector<T>& list, int i, T fallback = T{}) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : fallback;
}

} // namespace

void LapCounter::describe(velox::Describe& d) {
    d.field("gameManager", &LapCounter::gameManager);
    d.field("b_Pause", &LapCounter::b_Pause);
    d.field("GizmoColor", &LapCounter::GizmoColor);
    d.field("b_ActivateLapCounter", &LapCounter::b_ActivateLapCounter);
    d.field("lapNumber", &LapCounter::lapNumber).range(1);
    d.field("car", &LapCounter::car);
    d.field("carController", &LapCounter::carController);
    d.field("carProgressDistance", &LapCounter::carProgressDistance);
    d.field("carLap", &LapCounter::carLap);
    d.field("carTime", &LapCounter::carTime);
    d.field("raceFinished", &LapCounter::raceFinished);
    d.field("carPosition", &LapCounter::carPosition);
    d.field("Timer", &LapCounter::Timer);
    d.field("startTimer", &LapCounter::startTimer);
    d.field("Track", &LapCounter::Track);
    d.field("trackLengthReference", &LapCounter::trackLengthReference);
    d.field("Txt_P1", &LapCounter::Txt_P1);
    d.field("Txt_P2", &LapCounter::Txt_P2);
    d.field("Txt_Timer", &LapCounter::Txt_Timer);
    d.field("Txt_P1_Lap", &LapCounter::Txt_P1_Lap);
    d.field("Txt_P2_Lap", &LapCounter::Txt_P2_Lap);
    d.field("Txt_P2_Timer", &LapCounter::Txt_P2_Timer);
    d.field("RefreshPosTime_", &LapCounter::RefreshPosTime_);
    d.field("RefreshPositionTimer", &LapCounter::RefreshPositionTimer);
    d.field("player2IsManageByCPU", &LapCounter::player2IsManageByCPU);
    d.field("initDone", &LapCounter::initDone);
    d.field("inventoryItemCar", &LapCounter::inventoryItemCar);
    d.operation("InitCar", &LapCounter::InitCar);
    d.operation("Pause", &LapCounter::Pause);
}

// ---- first frame -------------------------------------------------------------------

void LapCounter::onStart() {
    // The asset's setting replaces the component's own value, which stands only when no asset is
    // set.
    if (inventoryItemCar) b_ActivateLapCounter = inventoryItemCar->b_LapCounter;
    // Both lookups go by object name and overwrite the field only on success, so a reference that
    // was already set survives a missing object.
    if (velox::Object* o = find("Track_Path"))
        if (auto* path = o->getComponent<velox::TrackPath>()) Track = path;
    if (velox::Object* o = find("Game_Manager"))
        if (auto* manager = o->getComponent<Game_Manager>()) gameManager = manager;

    // In test mode the designer's cars race and nobody else collects them.
    if (gameManager && gameManager->inventoryItemList && !gameManager->inventoryItemList->inventoryItem.empty() &&
        gameManager->inventoryItemList->inventoryItem[0].b_TestMode)
        InitCar();

    // Comes after the test-mode InitCar so that cars collected there already show their lap. A
    // slot with no car yet leaves its label untouched.
    writeLapDisplay(0, Txt_P1_Lap);
    writeLapDisplay(1, Txt_P2_Lap);
}

void LapCounter::InitCar() {
    // May run before or after onStart. It only fills entries and never clears them, so a slot
    // without a matching car keeps what it held.
    for (velox::Object* o : scene()->findAll("Car")) {
        auto* controller = o->getComponent<CarController>();
        if (!controller) continue;
        const int index = controller->playerNumber - 1;
        // The lists are sized by the scene and never grown: a car whose number has no
        // entry is left out rather than written past the end.
        if (index < 0 || index >= static_cast<int>(car.size()) || index >= static_cast<int>(carController.size())) {
            engine()->log().warning("LapCounter : no entry for the car {} (playerNumber {})", o->name(),
                                    controller->playerNumber);
            continue;
        }
        // A car without a CarPathFollow stores null here, and onFrame and slotOf then treat its
        // slot as empty. If two cars share a playerNumber, the one visited later takes the entry.
        car[index] = o->getComponent<CarPathFollow>();
        carController[index] = controller;
        // A disabled CarAI on car 2 marks a second human player. The flag is only ever lowered
        // here, and recordFinish uses it to choose between the one-player and two-player end of
        // race.
        auto* ai = o->getComponent<CarAI>();
        if (controller->playerNumber == 2 && ai && !ai->enabled()) player2IsManageByCPU = false;
    }
    // Opens onFrame, even when no car was found.
    initDone = true;
}

// ---- every frame -------------------------------------------------------------------

void LapCounter::onFrame() {
    // Pausing holds back ranking and timer together, so Timer gains nothing while b_Pause is set.
    if (b_Pause || !initDone) return;
    // The copies come before positionOnRace so that the ranking uses this frame's values. An empty
    // slot keeps its previous ones.
    for (std::size_t i = 0; i < car.size(); ++i) {
        if (!car[i]) continue;
        if (i < carLap.size()) carLap[i] = car[i]->iLapCounter;
        if (i < carProgressDistance.size()) carProgressDistance[i] = car[i]->progressDistance;
    }
    // The length is fetched while the reference is still 0 and then kept. A value set beforehand
    // is therefore used instead of the track's own length.
    if (Track && trackLengthReference == 0) trackLengthReference = Track->length();
    // Ranking runs before the timer advances, so in the first timed frame Timer is still 0 and the
    // labels show their pre-start text once more.
    positionOnRace();
    if (startTimer) F_Timer();
}

void LapCounter::positionOnRace() {
    // The timer climbs to RefreshPosTime_ and is reset at the end of this method, so position
    // texts change about every 0.2 s by default. The equality test below needs stepToward to land
    // exactly on its target.
    RefreshPositionTimer = Smoothing::stepToward(RefreshPositionTimer, RefreshPosTime_, clock().deltaTime());
    const bool refreshDisplays = RefreshPositionTimer == RefreshPosTime_;

    std::vector<progressionCompare> ranking;
    for (int i = 0; i < static_cast<int>(car.size()); ++i) {
        // Whole laps plus the distance into the current one. With a 1000 m track, 2 laps and
        // 350.25 m the sum is 2350.25, stored as 2350250 so that cars compare as integers.
        const float covered = trackLengthReference * static_cast<float>(at(carLap, i)) + at(carProgressDistance, i);
        ranking.emplace_back(car[static_cast<std::size_t>(i)], roundHalfEven(covered * 1000.f));
    }
    // Ascending, equal totals kept in slot order, then reversed: the leader first and,
    // on equal totals, the higher slot first.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const progressionCompare& a, const progressionCompare& b) { return a.CompareTo(&b) < 0; });
    std::reverse(ranking.begin(), ranking.end());

    const int slots = static_cast<int>(car.size());
    // Handles one ranking entry for a human slot and does nothing unless the entry is that slot's
    // car. Once the slot has finished, its label and recorded position stay as they were.
    auto player = [&](int slot, velox::Text* label, const char* beforeStart, int rank, const progressionCompare& entry) {
        if (at(raceFinished, slot) || slot >= slots || entry.car != car[static_cast<std::size_t>(slot)] || !label)
            return;
        // Before the timer moves, a fixed place is shown instead of a rank: with four slots, "4/4"
        // for player 1 and "3/4" for player 2. No position is recorded yet.
        if (Timer == 0) {
            label->setText(fmt::format("{}{}", beforeStart, slots));
            return;
        }
        // Only the text waits for the refresh interval; carPosition below is updated on every
        // ranking.
        if (refreshDisplays) label->setText(fmt::format("{}/{}", rank, slots));
        if (slot < static_cast<int>(carPosition.size())) carPosition[static_cast<std::size_t>(slot)] = rank;
    };
    int rank = 1;
    for (const progressionCompare& entry : ranking) {
        player(0, Txt_P1, "4/", rank, entry);
        player(1, Txt_P2, "3/", rank, entry);
        // Slots 2 and 3 have no label here, so only their position is recorded, and this happens
        // even while Timer is 0.
        for (int slot = 2; slot < 4 && slot < slots; ++slot)
            if (!at(raceFinished, slot) && entry.car == car[static_cast<std::size_t>(slot)] &&
                slot < static_cast<int>(carPosition.size()))
                carPosition[static_cast<std::size_t>(slot)] = rank;
        ++rank;
    }

    // Reset last, since refreshDisplays was derived from the full interval and applies to the
    // whole pass.
    if (refreshDisplays) RefreshPositionTimer = 0;
}

void LapCounter::F_Timer() {
    Timer += clock().deltaTime();
    writeTimerDisplay(0, Txt_Timer);
    writeTimerDisplay(1, Txt_P2_Timer);
}

void LapCounter::writeTimerDisplay(int slot, velox::Text* label) {
    if (!label || !engine()->presenting()) return; // a read-out nobody reads
    // A finished slot shows its stored carTime, which is why F_Timer can keep calling this for
    // both players while the race goes on for the other.
    label->setText(RaceTimeText(at(raceFinished, slot) ? at(carTime, slot) : Timer));
}

void LapCounter::Pause() { b_Pause = !b_Pause; }

void LapCounter::displayLap(CarPathFollow*) {}

// ---- the start line ----------------------------------------------------------------

int LapCounter::slotOf(const CarPathFollow* follower) const {
    // Without this check a null follower would match the first empty slot.
    if (!follower) return -1;
    for (int i = 0; i < static_cast<int>(car.size()); ++i)
        if (car[static_cast<std::size_t>(i)] == follower) return i;
    return -1;
}

void LapCounter::onTriggerEnter(velox::Collider& other) {
    velox::Object& o = other.object();
    if (o.tag() != "Car") return;
    auto* follower = o.getComponent<CarPathFollow>();
    if (!follower) return; // a car without a path tracker takes no part in the race
    // May be -1 for a car that was never collected; the display and finish steps below then both
    // pass it over.
    const int slot = slotOf(follower);

    // The count is read from the car itself, not from the carLap copy made in onFrame. With
    // lapNumber 3, counts up to 3 rewrite the display and 4 does not, so the label stays at "3/3"
    // after the finish.
    if (follower->iLapCounter <= lapNumber && b_ActivateLapCounter) {
        if (slot == 0) writeLapDisplay(0, Txt_P1_Lap);
        if (slot == 1) writeLapDisplay(1, Txt_P2_Lap);
    }
    // Finishing needs one count more than the number of laps: 4 for a race of 3. The raceFinished
    // test keeps later crossings from replacing the recorded time.
    if (b_ActivateLapCounter && follower->iLapCounter >= lapNumber + 1 && slot >= 0 && !at(raceFinished, slot))
        recordFinish(slot);
}

void LapCounter::writeLapDisplay(int slot, velox::Text* label) {
    CarPathFollow* follower = at(car, slot, static_cast<CarPathFollow*>(nullptr));
    if (follower && label) label->setText(fmt::format("{}/{}", follower->iLapCounter, lapNumber));
}

void LapCounter::recordFinish(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    // The flag and the time must both be set before writeTimerDisplay below, which reads them to
    // choose the text.
    if (i < raceFinished.size()) raceFinished[i] = true;
    if (i < carTime.size()) carTime[i] = Timer;
    if (CarController* controller = at(carController, slot, static_cast<CarController*>(nullptr)))
        controller->raceIsFinished = true;
    // The finished player's timer holds their own time from now on.
    writeTimerDisplay(slot, slot == 0 ? Txt_Timer : slot == 1 ? Txt_P2_Timer : nullptr);

    // One human: CPU cars get their finish recorded above, but only slot 0 ends the race.
    if (player2IsManageByCPU) {
        if (slot != 0) return;
        // Player 1's time in milliseconds, for the leaderboard and the results.
        GamePrefs(*engine()).setInt(PrefKeys::CurrentScore, roundHalfEven(at(carTime, 0) * 1000.f));
        if (gameManager) gameManager->RaceIsFinished();
        return;
    }
    // Two humans: the first to finish only has the result recorded, and the second one's crossing
    // finds both flags set and ends the race. CurrentScore is not written in this mode.
    if (slot > 1) return;
    CarController* first = at(carController, 0, static_cast<CarController*>(nullptr));
    CarController* second = at(carController, 1, static_cast<CarController*>(nullptr));
    if (first && second && first->raceIsFinished && second->raceIsFinished && gameManager) gameManager->RaceIsFinished();
}
