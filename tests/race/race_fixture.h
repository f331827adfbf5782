/*
 * Builds a complete race scene without content files and hands it to a TestWorld to run. The
 * constructor sets up preferences, template cars and the track, but nothing runs until start(), so
 * tests adjust the scene and call choose() first. start() moves the track into the engine: from
 * then on `track` is empty and the scene is reached through scene(), find() or the raw pointers.
 * Those pointers stay usable because the scene's objects themselves do not move.
 */
#pragma once

// A small track scene built in code, the way a designer would lay one out: the race
// manager with its countdown, the start line with its lap counter, four start
// positions, the HUD displays, two chase cameras, the split-screen dividers and a page
// switcher with eleven pages. Tests change what they need, then call start().

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "engine/ui/text.h"
#include "frontend/menu_manager.h"
#include "race/cam_follow.h"
#include "race/countdown.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "race/leaderboard_system.h"
#include "common/pref_keys.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/inventory_car.h"
#include "vehicle/inventory_global_prefs.h"

#include <memory>
#include <string>
#include <vector>

namespace velox::test {

// `world` is declared first and so destroyed last, after the two scenes that were built on its
// engine. The class is not a gtest fixture itself; a test class or test body holds one as a member
// or local.
class RaceFixture {
public:
    RaceFixture() {
        // Types are registered before any scene is built with them.
        registerGameTypes(world.engine.types());
        // The engine owns the store; `prefs` is just a way for tests to reach it.
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        // The template cars live in a scene of their own that is never made active, so they are
        // not part of the running track.
        templates = std::make_unique<Scene>(world.engine, "Templates");
        track = std::make_unique<Scene>(world.engine, "Track_Test");
        inventory = std::make_shared<InventoryCar>();
        settings = std::make_shared<InventoryGlobalPrefs>();
        settings->inventoryItem.emplace_back();
        // Every slot offers two cars of its own, so the grid shows which slot took which.
        for (int slot = 0; slot < 4; ++slot) {
            ItemCar item;
            // Car_2_1, for example, is the second car offered to slot 2. The inventory keeps plain
            // pointers to these templates, so `templates` must outlive its use.
            for (int k = 0; k < 2; ++k) item.Cars.push_back(&carTemplate("Car_" + std::to_string(slot) + "_" + std::to_string(k)));
            inventory->inventoryItem.push_back(item);
        }
        buildTrack();
    }

    /// A ready-made car in the template scene: tagged "Car", with its controller, AI
    /// driver, path tracker and camera target.
    Object& carTemplate(const std::string& name, int playerNumber = 1) {
        Object& car = templates->createObject(name);
        car.setTag("Car");
        Object& camTarget = templates->createObject("camTarget", &car.transform());
        // The camera target is a child of the car, 1 m up and 2 m behind, so it moves with the
        // car.
        camTarget.transform().setLocalPosition({0, 1, -2});
        auto& controller = car.addComponent<CarController>();
        controller.playerNumber = playerNumber;
        controller.camTarget = &camTarget;
        car.addComponent<CarAI>();
        car.addComponent<CarPathFollow>();
        return car;
    }

    /// A car placed by the designer directly in the track scene.
    Object& designerCar(const std::string& name, int playerNumber) {
        // Copies a fresh template into the track. It needs `track`, so it must be called before
        // start().
        Object& car = track->copyHierarchy(carTemplate(name, playerNumber), nullptr);
        car.setName(name);
        return car;
    }

    // Runs in the constructor after the inventory and settings exist, since it hands both to the
    // manager at the end.
    void buildTrack() {
        Object& gm = track->createObject("Game_Manager");
        manager = &gm.addComponent<Game_Manager>();
        countdown = &gm.addComponent<Countdown>();
        Object& start = track->createObject("StartLine_lapCounter");
        lapCounter = &start.addComponent<LapCounter>();
        // One entry for each of the four grid slots, empty at first, so that the lists can be
        // indexed by slot.
        lapCounter->car.assign(4, nullptr);
        lapCounter->carController.assign(4, nullptr);
        for (int i = 0; i < 4; ++i) {
            // Names run from Start_Position_01 to Start_Position_04, one above the slot index.
            Object& p = track->createObject("Start_Position_0" + std::to_string(i + 1));
            p.transform().setPosition(startPositions[i]);
            p.transform().setEulerAngles(startAngles[i]);
        }
        manager->Player1Position = &track->createObject("Player1Position");
        manager->Player1PositionPart2 = &track->createObject("Player1PositionPart2");
        manager->Player2Position = &track->createObject("Player2Position");
        manager->Player2PositionPart2 = &track->createObject("Player2PositionPart2");
        Object& lap1 = track->createObject("Player1LapCounter");
        lap1.addComponent<Text>();
        Object& lap2 = track->createObject("Player2LapCounter");
        lap2.addComponent<Text>();
        manager->Player1LapCounter = &lap1;
        manager->Player2LapCounter = &lap2;
        Object& cam1 = track->createObject("Camera_P1");
        cam1.setTag("CarCamera");
        cam1.addComponent<Camera>().setRect(cameraRect);
        manager->cam_P1 = &cam1.addComponent<Cam_Follow>();
        Object& cam2 = track->createObject("Camera_P2");
        cam2.setTag("CarCamera");
        cam2.addComponent<Camera>().setRect({0.5f, 0.f, 0.5f, 1.f});
        manager->cam_P2 = &cam2.addComponent<Cam_Follow>();
        // Player 2's camera, set to the right half of the screen, starts switched off, as in a
        // one-player race.
        cam2.setActive(false);
        manager->obj_LineSplitScreen_Part_01 = &track->createObject("LineSplitScreen_Part_01");
        manager->obj_LineSplitScreen_Part_02 = &track->createObject("LineSplitScreen_Part_02");

        Object& canvas = track->createObject("Canvas_MainMenu");
        menu = &canvas.addComponent<Menu_Manager>();
        // Page 0 alone starts active. The buttons and score text below are placed on pages 6 and
        // 9, so the list must be filled before them and keep at least ten pages.
        for (int i = 0; i < 11; ++i) {
            Object& page = track->createObject("Page_" + std::to_string(i), &canvas.transform());
            menu->List_GroupCanvas.push_back(&page.addComponent<CanvasGroup>());
            page.setActive(i == 0);
        }
        manager->canvas_MainMenu = menu;
        Object& events = track->createObject("EventSystem");
        manager->eventSystem = &events.addComponent<EventSystem>();
        manager->inputModule = &events.addComponent<InputModule>();
        manager->buttonRestartGame_FirstSelectedGameObject = &track->createObject("Btn_Restart", &menu->List_GroupCanvas[6]->object().transform());
        manager->buttonValidateLetter_FirstSelectedGameObject = &track->createObject("Btn_Validate", &menu->List_GroupCanvas[9]->object().transform());
        Object& board = track->createObject("LeaderboardSystem");
        leaderboard = &board.addComponent<LeaderboardSystem>();
        Object& score = track->createObject("Txt_Score", &menu->List_GroupCanvas[9]->object().transform());
        leaderboard->txt_Leaderboard_Score = &score.addComponent<Text>();
        manager->leaderboard = leaderboard;
        manager->canvasMobileInputs = &track->createObject("Canvas_MobileButtons");

        manager->inventoryItemCar = inventory;
        manager->inventoryItemList = settings;
    }

    /// Writes the choices the menus would have stored.
    void choose(const std::string& mode, int players, std::vector<int> selections = {0, 0, 0, 0}) {
        // Call it before start(). `selections` is indexed by slot, and the default zeros pick the
        // first car offered to each slot, Car_0_0 to Car_3_0.
        prefs->setString(PrefKeys::Which_GameMode, mode);
        prefs->setInt(PrefKeys::HowManyPlayers, players);
        for (int s = 0; s < static_cast<int>(selections.size()); ++s)
            prefs->setInt(PrefKeys::PlayerCarLastSelection(s), selections[s]);
    }

    /// Makes the track the running scene (creation steps) and runs its first frame.
    void start() {
        // Ownership passes to the engine here, so `track` is null afterwards and anything added
        // through it must come earlier.
        world.engine.scenes().setActive(std::move(track));
        world.stepFrames(1);
    }

    Scene& scene() { return world.scene(); }
    Object* find(const std::string& name) { return scene().find(name); }
    // Objects without a CarController are left out, so the result has no null entries.
    std::vector<CarController*> carsInScene() {
        std::vector<CarController*> out;
        for (Object* o : scene().findAll("Car"))
            if (auto* c = o->getComponent<CarController>()) out.push_back(c);
        return out;
    }
    // The car must have a CarAI, as those from carTemplate() do; there is no null check.
    static bool aiOn(const CarController* car) { return car->object().getComponent<CarAI>()->enabled(); }

    TestWorld world;
    PreferenceStore* prefs = nullptr;
    std::unique_ptr<Scene> templates;
    std::unique_ptr<Scene> track;
    std::shared_ptr<InventoryCar> inventory;
    std::shared_ptr<InventoryGlobalPrefs> settings;
    // This pointer and the four below are set by buildTrack() and point into the track scene,
    // which owns the components.
    Game_Manager* manager = nullptr;
    Countdown* countdown = nullptr;
    LapCounter* lapCounter = nullptr;
    Menu_Manager* menu = nullptr;
    LeaderboardSystem* leaderboard = nullptr;

    const glm::vec4 cameraRect{0.1f, 0.1f, 0.8f, 0.8f};
    // Each slot has its own position and heading, so a car's pose tells which slot it started
    // from. These members are initialised before the constructor's body runs, so buildTrack() can
    // read them.
    const glm::vec3 startPositions[4] = {{0, 0, 0}, {4, 0, -6}, {0, 1, -12}, {4, 1, -18}};
    const glm::vec3 startAngles[4] = {{0, 10, 0}, {0, 20, 0}, {0, 30, 0}, {0, 40, 0}};
};

} // namespace velox::test
