// The difficulty tables: which row and column a computer car loads on its first frame,
// and a table too short to serve every difficulty and computer slot is refused on loading.

#include "vehicle/car_world.h"

#include "support/scratch_dir.h"
#include "vehicle/difficulty_manager.h"
#include "vehicle/triggers_ai.h"

#include <fstream>

namespace velox::test {
namespace {

/// Row d, column c of every list holds a value that names both: 10 d + c + 1.
DifficultyManager& managerWithLabelledTable(CarWorld& w) {
    // Callers add the manager before they spawn a car, because the car reads the table on its
    // first frame.
    auto& manager = w.world.scene().createObject("Game_Manager").addComponent<DifficultyManager>();
    for (int d = 0; d < 3; ++d) {
        DifficultyManager::_difficulties row;
        for (int c = 0; c < 3; ++c) {
            // Labels run 1 to 3, 11 to 13 and 21 to 23, so no two cells share one and a swapped
            // row and column shows up. None is 0, which leaves 0 free to mean that nothing was
            // loaded.
            const int label = 10 * d + c + 1;
            row.addGlobalSpeedOffset.push_back(-static_cast<float>(label));
            // The three rate lists hold 100 in every cell, so only the offsets and targets can
            // tell which cell was read.
            row.waypointSuccesRate.push_back(100);
            row.waypointMinTarget.push_back(-0.01f * label);
            row.waypointMaxTarget.push_back(0.01f * label);
            row.speedSuccesRate.push_back(100);
            row.speedOffset.push_back(-0.1f * label);
            row.rotationSuccesRate.push_back(100);
            row.rotationOffset.push_back(-1.f * label);
        }
        manager.difficulties.push_back(row);
    }
    return manager;
}

TEST(DifficultyManager, EachComputerCarLoadsItsRowAndColumnOnce) {
    struct Case {
        const char* name;
        int stored; // -1: nothing stored
        // Grid slot is playerNumber - 1 and the column is one less again: player 4 sits in slot 3
        // and reads column 2, which in the Expert row gives 10 * 2 + 2 + 1 = 23.
        int playerNumber;
        int label;  // 0: nothing loaded
    };
    for (const Case c : {Case{"nothing stored reads as Easy", -1, 3, 2}, Case{"Medium, grid slot 1 uses column 0", 1, 2, 11},
                         Case{"Expert, grid slot 3", 2, 4, 23}, Case{"grid slot 0 loads nothing", 2, 1, 0}}) {
        CarWorld w;
        managerWithLabelledTable(w);
        // Has to precede the spawn, since the choice is read when the car loads its row. A stored
        // value of -1 skips the write, leaving the key absent.
        if (c.stored >= 0) w.prefs->setInt(PrefKeys::DifficultyChoise, c.stored);
        CarController& car = w.spawnDriven(c.playerNumber, glm::vec3(0), {0, 0, 50}, true);
        const CarAI& ai = CarWorld::ai(car);
        const float label = static_cast<float>(c.label);
        if (c.label == 0) {
            EXPECT_EQ(car.offsetSpeedDifficultyManager, 0.f) << c.name;
            EXPECT_EQ(ai.offsetSpeedMin, -0.15f) << c.name << ": the constructor's value";
            continue;
        }
        EXPECT_FLOAT_EQ(car.offsetSpeedDifficultyManager, -label) << c.name;
        EXPECT_FLOAT_EQ(ai.TargetPosMin, -0.01f * label) << c.name;
        EXPECT_FLOAT_EQ(ai.TargetPosMax, 0.01f * label) << c.name;
        EXPECT_FLOAT_EQ(ai.offsetSpeedMin, -0.1f * label) << c.name;
        EXPECT_FLOAT_EQ(ai.offsetRandomEulerAngleMin, -label) << c.name;
        EXPECT_EQ(ai.successRate_BestTargetPos, 100) << c.name;
        // A later change of difficulty waits for the next race.
        w.prefs->setInt(PrefKeys::DifficultyChoise, 0);
        // Only the Medium and Expert cases can expose a reload here: a car at -11 would move to
        // -1. The first case is on the Easy row already.
        w.step(5);
        EXPECT_FLOAT_EQ(car.offsetSpeedDifficultyManager, -label) << c.name;
    }
}

TEST(DifficultyManager, ALosingSpeedDrawMakesTheCarSlowerNeverFaster) {
    CarWorld w;
    DifficultyManager& manager = managerWithLabelledTable(w);
    // Changed in place before the spawn, because the car loads its cell only once. With a rate of
    // -1 the speed draw is meant to lose each time.
    for (auto& row : manager.difficulties) row.speedSuccesRate.assign(3, -1);
    CarController& car = w.spawnDriven(3, glm::vec3(0), {0, 0, 50}, true);
    CarAI& ai = CarWorld::ai(car);
    // The offset is random, so the bounds are checked on many draws, not on one lucky value.
    for (int draw = 0; draw < 40; ++draw) {
        ai.F_RandomCarValues();
        EXPECT_LE(car.randomSpeedOffset, 0.f);
        EXPECT_GE(car.randomSpeedOffset, -0.2f); // Easy, column 1: speedOffset -0.2
    }
}

// A table that cannot serve Easy, Medium and Expert for the three computer cars is a
// loading error that names the file.
TEST(DifficultyManager, AShortTableIsALoadingErrorNamingTheFile) {
    const std::string fullRow = R"({"addGlobalSpeedOffset": [0, 0, 0], "waypointSuccesRate": [100, 100, 100],
        "waypointMinTarget": [0, 0, 0], "waypointMaxTarget": [0, 0, 0], "speedSuccesRate": [100, 100, 100],
        "speedOffset": [0, 0, 0], "rotationSuccesRate": [100, 100, 100], "rotationOffset": [0, 0, 0]})";
    std::string shortRow = fullRow;
    // The count 24 is the exact length of the searched text. The opening quote in the search keeps
    // it from matching inside addGlobalSpeedOffset.
    shortRow.replace(shortRow.find("\"speedOffset\": [0, 0, 0]"), 24, "\"speedOffset\": [0, 0]");
    struct Case {
        const char* name;
        std::string rows;
        const char* problem; // "" when the table is complete
    };
    // The short list sits in the middle row, so a check of the first row alone would not find it.
    const Case cases[] = {
        {"three full rows", fullRow + "," + fullRow + "," + fullRow, ""},
        {"two rows", fullRow + "," + fullRow, "2 difficulties"},
        {"a list of two", fullRow + "," + shortRow + "," + fullRow, "speedOffset has 2 entries"},
    };
    for (const Case& c : cases) {
        CarWorld w;
        ScratchDir dir("difficulty");
        std::filesystem::create_directories(dir.path() / "scenes");
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the scene is loaded.
        std::ofstream(dir.path() / "scenes/table.json")
            << R"({"name": "Table", "objects": [{"name": "Game_Manager", "components": [{"type": "DifficultyManager", "difficulties": [)"
            << c.rows << "]}]}]}";
        w.world.engine.scenes().content().setRoot(dir.path().string());
        const std::string error = w.world.engine.scenes().loadFileNow("scenes/table.json");
        // The complete table needs its own branch: searching for an empty string succeeds in any
        // text, so the checks below would prove nothing.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(error, "") << c.name;
            continue;
        }
        EXPECT_NE(error.find("table.json"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
    }
}

// An AI trigger acts on a computer car that passes through it, with that car's chance.
TEST(TriggersAI, ActsOnlyOnComputerCarsWithTheirChance) {
    struct Case {
        const char* name;
        bool computer, rootCollider;
        int rate;
        bool acts;
    };
    for (const Case c : {Case{"computer car, rate 100", true, true, 100, true}, Case{"computer car, rate -1", true, true, -1, false},
                         Case{"player's car", false, true, 100, false},
                         Case{"a collider away from the car's root", true, false, 100, false}}) {
        CarWorld w;
        CarController& car = w.spawnDriven(2, glm::vec3(0), {0, 0, 50}, true);
        // Disabling the AI component is what turns the spawned car into the player's car for this
        // test.
        CarWorld::ai(car).setEnabled(c.computer);
        auto& trigger = w.world.scene().createObject("TriggerAI_Test").addComponent<TriggersAI>();
        trigger.InitTriggersAI({nullptr, &car});
        ASSERT_EQ(trigger.l_Cars.size(), 1u) << "empty slots are skipped";
        // The three lists are parallel, with one entry for the single car registered above.
        trigger.l_allowRandomValue = {false};
        trigger.l_targetsValues = {2.5f};
        trigger.successRate_BestTargetPos = {c.rate};
        // The front capsule's collider belongs to the same car but not to its root object, so the
        // trigger must ignore it.
        Collider* collider = c.rootCollider ? car.object().getComponent<Collider>()
                                            : car.Capsule_Front->getComponent<Collider>();
        // Called directly, so the outcome doesn't depend on the physics step reporting an overlap.
        trigger.onTriggerEnter(*collider);
        const CarAI& ai = CarWorld::ai(car);
        // Acting shifts the target sideways to local x = 2.5 and copies the false flag; otherwise
        // the target stays at the origin and random values remain allowed.
        EXPECT_EQ(ai.Target->transform().localPosition(), c.acts ? glm::vec3(2.5f, 0, 0) : glm::vec3(0)) << c.name;
        EXPECT_EQ(ai.allowRandomValues, !c.acts) << c.name;
    }
}

} // namespace
} // namespace velox::test
