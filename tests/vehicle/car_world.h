#pragma once

// A car from the game's content on a flat ground in a fresh engine with scripted input
// and a preference store: the fixture of the driving tests. Physics is the real engine.

#include "support/test_world.h"

#include "app/app_options.h"
#include "app/handling_bench.h"
#include "app/register_game.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "common/pref_keys.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace velox::test {

struct CarWorld {
    static constexpr const char* kCar = "templates/cars/velox_comet.json";

    CarWorld() {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
        buildFlatGround(world.scene(), 200, -200, 400);
    }

    /// Player 1's default keyboard and pad bindings, as the race manager writes them.
    void storeDefaultBindings(int player = 1) {
        const char* keys[] = {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "", "H"};
        const std::string pad = "Joystick" + std::to_string(player);
        const std::string pads[] = {pad + "Axis1", pad + "Axis1", pad + "Axis6", pad + "Axis5", "", pad + "Button19"};
        for (int slot = 0; slot < 6; ++slot) {
            prefs->setString(PrefKeys::Binding(player, PrefKeys::DeviceDesktop, PrefKeys::ActionWords[slot]), keys[slot]);
            prefs->setString(PrefKeys::Binding(player, PrefKeys::DevicePad, PrefKeys::ActionWords[slot]), pads[slot]);
        }
    }

    /// A car standing on the ground, after its first frame. A computer car keeps its AI
    /// driver only through the first frame (that is what marks it computer-driven), so
    /// the tests alone press its flags.
    CarController& spawn(int playerNumber = 1, bool computer = false, const std::string& file = kCar,
                         const glm::vec3& at = glm::vec3(0)) {
        CarController& car = copyOf(file, playerNumber, at);
        CarAI* ai = car.object().getComponent<CarAI>();
        ai->setEnabled(computer);
        world.stepFrames(1);
        ai->setEnabled(false);
        car.b_btn_Acce = car.b_btn_Break = car.b_btn_Left = car.b_btn_Right = false;
        return car;
    }

    /// A computer car whose AI driver stays enabled, steering for the aim point
    /// "P" + playerNumber + "_Target_Part2" on a marker placed at `aim` (both created here). With `paused`
    /// the driver starts paused: it looks and steers but never throttles.
    CarController& spawnDriven(int playerNumber, const glm::vec3& at, const glm::vec3& aim, bool paused = false) {
        // The aim point rides on its path marker, as on a track: the driver sets its
        // local position to choose a line beside the marker.
        std::string target = "P"; // appended: g++ 12 warns falsely about "P" + to_string + …
        target += std::to_string(playerNumber);
        target += "_Target";
        Object& marker = world.scene().createObject(target);
        marker.transform().setPosition(aim);
        world.scene().createObject(target + "_Part2", &marker.transform());
        CarController& car = copyOf(kCar, playerNumber, at);
        ai(car).b_Pause = paused;
        ai(car).aimAhead = 0; // no track path here: aim at the point itself
        world.stepFrames(1);
        return car;
    }
    static CarAI& ai(CarController& car) { return *car.object().getComponent<CarAI>(); }

    /// A fresh copy of a car template in the scene, before its first frame.
    CarController& copyOf(const std::string& file, int playerNumber, const glm::vec3& at) {
        std::string error;
        const Object* tmpl = world.engine.scenes().content().loadTemplate(file, error);
        EXPECT_NE(tmpl, nullptr) << error;
        Object& copy = world.scene().instantiate(*tmpl, at, glm::quat(1, 0, 0, 0));
        auto& car = *copy.getComponent<CarController>();
        car.playerNumber = playerNumber;
        return car;
    }

    /// A fixed block on the road's layer (a wall, a post), turned `yaw` degrees.
    Object& block(const glm::vec3& centre, const glm::vec3& size, float yaw = 0, const std::string& tag = "") {
        Object& o = world.scene().createObject("Block");
        o.transform().setPosition(centre);
        o.transform().setEulerAngles({0, yaw, 0});
        if (!tag.empty()) o.setTag(tag);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }

    void key(KeyCode code, bool down) { input->queueKey(code, down); }
    int connectPad() {
        const int id = input->newVirtualPadId();
        input->queuePadConnected(id, "Test pad");
        return id;
    }
    void step(int n = 1) { world.stepFrames(n); }
    void runFor(double seconds) { world.runFor(seconds); }

    TestWorld world;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
};

} // namespace velox::test
