/*
 * Builds a race in its scene, starts it and ends it. onCreate claims the shared instance and fills
 * in missing references; onStart then either has I_InitGame build the grid from the stored mode
 * and car choices or, in test mode and the tuning zone, takes the cars already placed. Both ways
 * run CreateCarList before setUpCameras, because the cameras are chosen from list_Cars. RaceStart
 * later releases the cars and the race timer, and RaceIsFinished runs the result pages for the
 * mode.
 */
#include "race/game_manager.h"

#include "common/game_prefs.h"
#include "common/ui_helpers.h"
#include "engine/core/engine.h"
#include "common/app_services.h"
#include "engine/services/advertising_service.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "frontend/menu_manager.h"
#include "input/default_bindings.h"
#include "input/default_inputs_values.h"
#include "race/cam_follow.h"
#include "race/countdown.h"
#include "race/lap_counter.h"
#include "race/leaderboard_system.h"
#include "common/pref_keys.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/inventory_car.h"
#include "vehicle/inventory_global_prefs.h"
#include "vehicle/triggers_ai.h"

#include <string>

// Set by the first manager created and cleared when that same manager is destroyed; carInSlot
// depends on it.
Game_Manager* Game_Manager::instance = nullptr;

// Slots count from 0, so player 1 is slot 0. Callers must expect null: there may be no manager,
// the list may not be built yet, or the slot may be empty.
CarController* Game_Manager::carInSlot(std::size_t slot) {
    if (!instance || slot >= instance->list_Cars.size()) return nullptr;
    return instance->list_Cars[slot];
}

namespace {

// These numbers go to the menu's GoToOtherPageWithHisNumber, so they have to agree with the page
// numbers of canvas_MainMenu.
constexpr int kPageCreation = 7;
constexpr int kPageInRace = 5;
constexpr int kPageCongratulations = 10;
constexpr int kPageArcadeResults = 6;
constexpr int kPageNameEntry = 9;
constexpr float kStartHeight = 0.15f;

// Accepts null, so labels and split-screen parts that a scene leaves unset need no check at each
// call.
void setActive(velox::Object* o, bool active) {
    if (o) o->setActive(active);
}

/// A car without an enabled AI driver is driven by a player.
bool humanDriven(const CarController* car) {
    // An empty slot counts as not human, which keeps setUpCameras from splitting the screen for a
    // missing second car.
    if (!car) return false;
    const auto* ai = car->object().getComponent<CarAI>();
    return !ai || !ai->enabled();
}

// A car without a CarAI is left as it is, and humanDriven goes on counting it as a player's car.
void setAI(CarController& car, bool enabled) {
    if (auto* ai = car.object().getComponent<CarAI>()) ai->setEnabled(enabled);
}

} // namespace

void Game_Manager::describe(velox::Describe& d) {
    d.field("b_UseCountdown", &Game_Manager::b_UseCountdown);
    d.field("countdown", &Game_Manager::countdown);
    d.field("lapcounter", &Game_Manager::lapcounter);
    d.field("list_Cars", &Game_Manager::list_Cars);
    d.field("cam_P1", &Game_Manager::cam_P1);
    d.field("cam_P2", &Game_Manager::cam_P2);
    d.field("obj_LineSplitScreen_Part_01", &Game_Manager::obj_LineSplitScreen_Part_01);
    d.field("obj_LineSplitScreen_Part_02", &Game_Manager::obj_LineSplitScreen_Part_02);
    d.field("inventoryItemList", &Game_Manager::inventoryItemList);
    d.field("inventoryItemCar", &Game_Manager::inventoryItemCar);
    d.field("canvas_MainMenu", &Game_Manager::canvas_MainMenu);
    d.field("eventSystem", &Game_Manager::eventSystem);
    d.field("inputModule", &Game_Manager::inputModule);
    d.field("buttonRestartGame_FirstSelectedGameObject", &Game_Manager::buttonRestartGame_FirstSelectedGameObject);
    d.field("buttonValidateLetter_FirstSelectedGameObject", &Game_Manager::buttonValidateLetter_FirstSelectedGameObject);
    d.field("Player1Position", &Game_Manager::Player1Position);
    d.field("Player1PositionPart2", &Game_Manager::Player1PositionPart2);
    d.field("Player2Position", &Game_Manager::Player2Position);
    d.field("Player2PositionPart2", &Game_Manager::Player2PositionPart2);
    d.field("Player1LapCounter", &Game_Manager::Player1LapCounter);
    d.field("Player2LapCounter", &Game_Manager::Player2LapCounter);
    d.field("TimeBetweenCongratulationAndResultBoard", &Game_Manager::TimeBetweenCongratulationAndResultBoard);
    d.field("leaderboard", &Game_Manager::leaderboard);
    d.field("canvasMobileInputs", &Game_Manager::canvasMobileInputs);
    d.field("defaultInputsValues", &Game_Manager::defaultInputsValues);
    d.field("b_TuningZone", &Game_Manager::b_TuningZone);
    d.operation("RaceStart", &Game_Manager::RaceStart);
    d.operation("RaceIsFinished", &Game_Manager::RaceIsFinished);
    d.operation("CreateCarList", &Game_Manager::CreateCarList);
    d.operation("InitGame", &Game_Manager::InitGame);
    d.operation("DefaultInputsParameters", &Game_Manager::DefaultInputsParameters);
    d.operation("InputsData", &Game_Manager::InputsData);
    d.operation("InputsNoData", &Game_Manager::InputsNoData);
}

bool Game_Manager::testMode() const {
    if (!inventoryItemList || inventoryItemList->inventoryItem.empty()) {
        // This is asked several times during set-up, so the flag limits the error to one log
        // entry. Missing settings count as no test mode, which leads to the normal race.
        if (m_settingsMissingLogged) return false;
        m_settingsMissingLogged = true;
        engine()->log().error("Velox Creator : Game_Manager needs an InventoryGlobalPrefs asset with one entry");
        return false;
    }
    return inventoryItemList->inventoryItem[0].b_TestMode;
}

// ---- creation ----------------------------------------------------------------------

void Game_Manager::onCreate() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    // The main menu opens on its after-race page when it sees this.
    prefs.setInt(PrefKeys::WeAreOnTrack, 1);

    const bool inTestMode = testMode();
    // The creation page stays up until I_InitGame has built the grid and switches to kPageInRace
    // under the same conditions.
    if (canvas_MainMenu && !inTestMode && !b_TuningZone) showPage(kPageCreation);

    // The first manager keeps the role; a later one has its own object destroyed.
    if (!instance) instance = this;
    else if (instance != this) scene()->destroy(object());

    // Defaults are written here just while the marker key is absent, so that bindings already
    // stored are not overwritten at each race.
    if (!prefs.hasKey(PrefKeys::BindingsMarker())) DefaultInputsParameters();

    if (!countdown) countdown = object().getComponent<Countdown>();
    if (!lapcounter)
        if (velox::Object* start = find("StartLine_lapCounter")) lapcounter = start->getComponent<LapCounter>();

    // A true inTestMode also proves that the settings asset exists and has an entry, so index 0
    // needs no check of its own.
    if (inTestMode) {
        if (velox::Object* overlay = inventoryItemList->inventoryItem[0].Canvas_TestMode)
            scene()->instantiate(*overlay).setName("Canvas_TestMode");
    }
}

void Game_Manager::onDestroying() {
    // A duplicate being destroyed must not clear the pointer to the manager in charge.
    if (instance == this) instance = nullptr;
}

// ---- first frame -------------------------------------------------------------------

void Game_Manager::onStart() {
    // The race opens on lap 1: with lapNumber 3 both labels read "1/3".
    if (lapcounter) {
        const std::string laps = "1/" + std::to_string(lapcounter->lapNumber);
        SetLabelText(Player1LapCounter, laps);
        SetLabelText(Player2LapCounter, laps);
    }
    // The car inventory's setting overrides the field, and has to do so before either path below
    // reads b_UseCountdown.
    if (inventoryItemCar) b_UseCountdown = inventoryItemCar->b_Countdown;

    // I_InitGame builds the list, arms the countdown and sets up the cameras itself, hence the
    // return; going on would do that work twice.
    if (!testMode() && !b_TuningZone) {
        InitGame();
        return;
    }

    // Test mode or tuning zone: the cars the designer placed race.
    CreateCarList();
    // An armed countdown clears b_CountdownActivate through RaceStart; without one the flag has to
    // be cleared here.
    if (countdown && b_UseCountdown) {
        countdown->b_ActivateCountdown = true;
    } else {
        for (CarController* car : list_Cars)
            if (car) car->b_CountdownActivate = false;
    }
    // CreateCarList has just given the list four entries, so index 0 exists but may be null.
    // Coming after the countdown branch, this releases the tuning car even when a countdown is
    // armed.
    if (b_TuningZone && list_Cars[0]) {
        list_Cars[0]->b_InitInputWhenGameStart = false;
        list_Cars[0]->b_CountdownActivate = false;
    }
    setUpCameras();
}

void Game_Manager::InitGame() { startRoutine("I_InitGame", I_InitGame()); }

// ---- race set-up -------------------------------------------------------------------

velox::Routine Game_Manager::I_InitGame() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    const std::string mode = prefs.getString(PrefKeys::Which_GameMode);

    velox::Log& log = engine()->log();
    log.info("Game Mode : {}", mode);
    log.info("HowManyPlayers : {}", prefs.getInt(PrefKeys::HowManyPlayers));
    log.info("Difficulty : {}", prefs.getInt(PrefKeys::DifficultyChoise));
    for (int slot = 0; slot < 4; ++slot)
        log.info("{} : {}", PrefKeys::PlayerCarLastSelection(slot), prefs.getInt(PrefKeys::PlayerCarLastSelection(slot)));

    // The designer's cars make way for the grid; deactivated first so that the searches
    // below, in this same frame, no longer see them.
    for (velox::Object* o : scene()->findAll("Car")) {
        // Objects found as "Car" that carry no CarController are not cars of the grid and stay in
        // the scene.
        if (!o->getComponent<CarController>()) continue;
        o->setActive(false);
        scene()->destroy(*o);
    }

    if (mode == PrefKeys::ModeArcade) {
        const int howManyPlayers = prefs.getInt(PrefKeys::HowManyPlayers);
        // Slot 0 is player 1, slot 1 is player 2 or the computer, and slots 2 and 3 are the
        // computer's. A slot that yields no car is skipped and the others are still filled.
        for (int slot = 0; slot < 4; ++slot) {
            CarController* car = spawnCar(slot);
            if (!car) continue;
            // Scene names count from 1: slot 2 stands on "Start_Position_03".
            velox::Object* start = find("Start_Position_0" + std::to_string(slot + 1));
            if (!start) continue;
            // CreateCarList finds a car's slot from this number, so it must be set before the list
            // is built.
            car->playerNumber = slot + 1;
            if (slot == 0) {
                setAI(*car, false);
            } else if (slot == 1) {
                // Player 2's labels follow the driver of slot 1. A stored count other than 1 or 2
                // changes neither the AI nor the labels.
                if (howManyPlayers == 2) {
                    setAI(*car, false);
                    setActive(Player2Position, true);
                    setActive(Player2PositionPart2, true);
                    setActive(Player2LapCounter, true);
                } else if (howManyPlayers == 1) {
                    setAI(*car, true);
                    setActive(Player2Position, false);
                    setActive(Player2PositionPart2, false);
                    setActive(Player2LapCounter, false);
                }
            } else {
                setAI(*car, true);
            }
            placeOnStartPosition(*car, *start);
        }
    } else if (mode == PrefKeys::ModeTimeTrial) {
        // A time trial has one car, in slot 0, yet it starts from the position that slot 3 takes
        // in arcade mode.
        if (CarController* car = spawnCar(0)) {
            car->playerNumber = 1;
            setAI(*car, false);
            if (velox::Object* start = find("Start_Position_04")) placeOnStartPosition(*car, *start);
        }
        // With a single car there is no race position to show and no second player; player 1's lap
        // counter is left on.
        setActive(Player1Position, false);
        setActive(Player1PositionPart2, false);
        setActive(Player2Position, false);
        setActive(Player2PositionPart2, false);
        setActive(Player2LapCounter, false);
    }
    // Any other mode places no car: the race has no player car and no camera target.

    CreateCarList();
    if (lapcounter) lapcounter->InitCar();
    // Armed after CreateCarList, because RaceStart walks list_Cars to release the cars.
    if (countdown && b_UseCountdown) countdown->b_ActivateCountdown = true;
    setUpCameras();
    if (canvas_MainMenu && !testMode() && !b_TuningZone) showPage(kPageInRace);
    // Nothing above waits, so the set-up runs through without a pause; this co_return is what
    // makes the function a coroutine.
    co_return;
}

// Creates the car stored for a slot. Each failure is logged with the slot and gives null, so the
// caller can go on with the next slot.
CarController* Game_Manager::spawnCar(int slot) {
    const std::string slotName = "Velox Creator : grid slot " + std::to_string(slot);
    if (!inventoryItemCar) {
        engine()->log().error("{}: Game_Manager needs an InventoryCar asset to build a race", slotName);
        return nullptr;
    }
    const auto& slots = inventoryItemCar->inventoryItem;
    // The size test must come first, as it guards the index in the second test.
    if (slot >= static_cast<int>(slots.size()) || slots[slot].Cars.empty()) {
        engine()->log().error("{}: the car inventory offers no car for this slot", slotName);
        return nullptr;
    }
    const auto& cars = slots[slot].Cars;
    // Every slot lists the same cars: a slot with no stored choice takes the car of its
    // own index, so a fresh grid shows four different cars.
    int k = GamePrefs(*engine()).getInt(PrefKeys::PlayerCarLastSelection(slot), PrefKeys::DefaultCarSelection(slot));
    // A stored choice can lie outside the list, for example 6 in a list of four cars; the slot
    // then gets car 0 instead of staying empty.
    if (k < 0 || k >= static_cast<int>(cars.size())) {
        engine()->log().warning("{}: stored car {} is not in the slot's list of {}; using its first car", slotName, k,
                                cars.size());
        k = 0;
    }
    velox::Object* templ = cars[k];
    if (!templ) {
        engine()->log().error("{}: car {} of the inventory is empty", slotName, k);
        return nullptr;
    }
    velox::Object& copy = scene()->instantiate(*templ);
    // The copy takes the template's plain name, without the suffix that marks a clone.
    copy.setName(velox::Object::withoutCloneSuffix(copy.name()));
    auto* car = copy.getComponent<CarController>();
    if (!car) engine()->log().error("{}: the car template {} has no CarController", slotName, templ->name());
    return car;
}

void Game_Manager::placeOnStartPosition(CarController& car, const velox::Object& startPosition) const {
    const glm::vec3 p = startPosition.transform().position();
    // The car is set down slightly above the marker: a start position at y = 2 puts it at 2.15.
    car.transform().setPosition(glm::vec3(p.x, p.y + kStartHeight, p.z));
    car.transform().setEulerAngles(startPosition.transform().eulerAngles());
}

// Reads list_Cars, so the list must be built first. A slot without a car leaves its camera as the
// scene has it.
void Game_Manager::setUpCameras() {
    CarController* car0 = list_Cars.size() > 0 ? list_Cars[0] : nullptr;
    CarController* car1 = list_Cars.size() > 1 ? list_Cars[1] : nullptr;
    const bool twoPlayers = humanDriven(car1);
    if (twoPlayers && cam_P2) {
        cam_P2->object().setActive(true);
        // Passing false leaves this camera's screen area alone, so the scene must already give it
        // player 2's half; InitCamera moves player 1 to the left half below.
        cam_P2->InitCamera(car1, false);
    }
    if (car0 && cam_P1) {
        cam_P1->InitCamera(car0, twoPlayers);
        setActive(obj_LineSplitScreen_Part_01, twoPlayers);
        setActive(obj_LineSplitScreen_Part_02, twoPlayers);
    }
}

// ---- car list ----------------------------------------------------------------------

void Game_Manager::CreateCarList() {
    // Starting again from four empty slots drops pointers from an earlier call, so the list can be
    // rebuilt after cars were replaced.
    list_Cars.assign(4, nullptr);
    if (!inventoryItemCar) engine()->log().error("Velox Creator : Game_Manager needs an InventoryCar asset");
    for (velox::Object* o : scene()->findAll("Car")) {
        auto* car = o->getComponent<CarController>();
        if (!car) continue;
        // The mobile offsets are set before the slot check, so a car with an unusable playerNumber
        // gets them too.
        if (inventoryItemCar && inventoryItemCar->b_mobile) {
            car->offsetSpeedForMobile = inventoryItemCar->mobileMaxSpeedOffset;
            car->offsetRotationForMobile = inventoryItemCar->mobileWheelStearingOffsetReactivity;
        }
        // playerNumber 3 becomes slot 2, while 0 becomes -1 and is refused below.
        const int slot = car->playerNumber - 1;
        if (slot < 0 || slot >= 4) {
            engine()->log().warning("Velox Creator : the car {} has playerNumber {}, outside 1 to 4", o->name(),
                                    car->playerNumber);
            continue;
        }
        // If two cars share a number, the one found later takes the slot.
        list_Cars[slot] = car;
    }
    // The triggers are handed the list once it is complete; within the loop above they would get a
    // half-filled one.
    for (velox::Object* o : scene()->findAll("TriggerAI"))
        if (auto* trigger = o->getComponent<TriggersAI>()) trigger->InitTriggersAI(list_Cars);
}

// ---- start and end of the race -----------------------------------------------------

void Game_Manager::RaceStart() {
    // Releasing the cars and starting the timer in one call makes race time begin as the cars are
    // let go. Empty slots are normal here, as in a time trial.
    for (CarController* car : list_Cars)
        if (car) car->b_CountdownActivate = false;
    if (lapcounter) lapcounter->startTimer = true;
}

void Game_Manager::RaceIsFinished() {
    m_raceEnded = true;
    if (inputModule) SetSubmitInputName(*inputModule, "Submit");
    setActive(canvasMobileInputs, false);
    // Any mode other than arcade ends the time trial way, with name entry.
    if (GamePrefs(*engine()).getString(PrefKeys::Which_GameMode) == PrefKeys::ModeArcade)
        startRoutine("WinProcessARcade", WinProcessARcade());
    else
        startRoutine("WinProcessTimeTrial", WinProcessTimeTrial());
    showAdvertIfReady();
}

velox::Routine Game_Manager::WinProcessARcade() {
    showPage(kPageCongratulations);
    // The wait suspends just this routine; RaceIsFinished has already gone on to the advert.
    co_await velox::waitSeconds(TimeBetweenCongratulationAndResultBoard);
    showPage(kPageArcadeResults);
    giveFocus(buttonRestartGame_FirstSelectedGameObject);
}

velox::Routine Game_Manager::WinProcessTimeTrial() {
    showPage(kPageCongratulations);
    co_await velox::waitSeconds(TimeBetweenCongratulationAndResultBoard);
    showPage(kPageNameEntry);
    // The score is prepared after the name entry page has been opened and before its first button
    // gets the focus.
    if (leaderboard) leaderboard->InitPlayerScore();
    giveFocus(buttonValidateLetter_FirstSelectedGameObject);
}

void Game_Manager::showPage(int page) {
    // Without a menu canvas a page change does nothing, so a race scene can run without one.
    if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(page);
}

void Game_Manager::giveFocus(velox::Object* control) {
    if (eventSystem) SelectControl(*eventSystem, control);
}

// ---- default bindings --------------------------------------------------------------

void Game_Manager::DefaultInputsParameters() {
    // A values asset set in the scene takes precedence; the built-in bindings are the fallback.
    if (defaultInputsValues) InputsData();
    else InputsNoData();
}

void Game_Manager::InputsData() {
    // InputsData is also registered as an operation of its own, so it cannot rely on the check in
    // DefaultInputsParameters.
    if (!defaultInputsValues) return;
    WriteDefaultBindingsFromAsset(GamePrefs(*engine()), *defaultInputsValues);
}

void Game_Manager::InputsNoData() { WriteBuiltInDefaultBindings(GamePrefs(*engine())); }

// ---- advert ------------------------------------------------------------------------

void Game_Manager::showAdvertIfReady() {
    // The end of a race asks the advertising service itself, not the advert caller;
    // nothing waits for the advert to end.
    velox::AdvertisingService* ads = GameAdvertising(*engine());
    // With no service or no advert ready, the race simply ends without one; nothing is tried again
    // later.
    if (ads && ads->isReady()) ads->show();
}
