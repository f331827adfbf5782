#pragma once

// A real race for the benchmarks: the first track's scene with its triggers, the car
// templates and the headless platform (null renderer, silent audio), exactly as
// `velox race --headless` runs it. A robot steers each driven car toward a point a
// little ahead on the track path through the same control flags as the touch buttons
// and the computer driver, so the cars lap the track among each other.

#include "app/app_options.h"
#include "app/platform_services.h"
#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/path/track_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "vehicle/car_controller.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace velox::bench {

class RaceWorld {
public:
    /// `driven`: how many cars (from grid slot 0) the robot drives; the others idle.
    explicit RaceWorld(int driven, unsigned long long seed = 1) {
        engine.log().setQuiet(true);
        engine.random().seed(seed);
        registerGameTypes(engine.types());
        engine.scenes().content().setRoot(VELOX_BENCH_CONTENT_DIR);
        auto& prefs = engine.setService(std::make_unique<PreferenceStore>(engine.log(), ""));
        prefs.setString(PrefKeys::Which_GameMode, PrefKeys::ModeArcade);
        prefs.setInt(PrefKeys::HowManyPlayers, 1);
        AppOptions options;
        options.headless = true;
        Platform platform;
        error = addPlatformServices(engine, options, platform,
                                    [](Engine& e, Window*) { e.setService(std::make_unique<Input>(e)); });
        if (error.empty()) error = engine.scenes().loadFileNow("scenes/tracks/track_01.json");
        if (!error.empty()) return;
        // A race that does not end while it is measured: every step is a racing step.
        if (LapCounter* laps = engine.activeScene().findComponent<LapCounter>()) laps->lapNumber = 1000;
        engine.runFrame(0.02); // the race manager builds the grid
        Object* pathObject = engine.activeScene().find("Track_Path");
        path = pathObject ? pathObject->getComponent<TrackPath>() : nullptr;
        if (Game_Manager* gm = Game_Manager::instance)
            for (CarController* car : gm->list_Cars)
                if (car && static_cast<int>(robots.size()) < driven) robots.push_back({car, -1.f, 0});
        if (!path || robots.size() != static_cast<std::size_t>(driven)) {
            error = "the first track has no path or too few cars";
            return;
        }
        // Past the countdown, so every step is a racing step.
        for (int i = 0; i < 300 && robots.front().car->b_CountdownActivate; ++i) engine.runFrame(0.02);
    }

    /// One fixed step of the race (the headless loop runs one per frame).
    void step() {
        for (Robot& r : robots) steer(r);
        engine.runFrame(0.02);
    }

    /// Laps the driven cars have covered between them, as the robots followed the path.
    double lapsDriven() const {
        double metres = 0;
        for (const Robot& r : robots) metres += r.travelled;
        return path ? metres / path->length() : 0;
    }

    /// Sum of the cars' coordinates: equal for two runs that went the same way.
    double fingerprint() const {
        double sum = 0;
        for (const Robot& r : robots) {
            const glm::vec3 p = r.car->transform().position();
            sum += p.x + p.y + p.z;
        }
        return sum;
    }

    Engine engine;
    std::string error;

private:
    struct Robot {
        CarController* car;
        float progress; // metres along the path; < 0 before the first look
        double travelled = 0;
    };

    float flatDistance2(const glm::vec3& p, float s) const {
        const glm::vec3 q = path->positionAt(s);
        return (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
    }

    /// The nearest path distance to a point: searched over the whole loop the first time,
    /// then followed from the last answer in half-metre steps (a few per step, so the
    /// robot costs little next to the race it drives).
    float nearest(const glm::vec3& p, float last) const {
        if (last < 0) {
            float best = 0, bestD2 = 1e30f;
            for (float s = 0; s < path->length(); s += 1.f)
                if (const float d2 = flatDistance2(p, s); d2 < bestD2) {
                    bestD2 = d2;
                    best = s;
                }
            return best;
        }
        float best = last, bestD2 = flatDistance2(p, last);
        for (const float step : {0.5f, -0.5f})
            for (float s = best + step;; s += step) {
                const float d2 = flatDistance2(p, s);
                if (d2 >= bestD2) break;
                bestD2 = d2;
                best = s;
            }
        return best;
    }

    void steer(Robot& r) {
        CarController& car = *r.car;
        const glm::vec3 pos = car.transform().position();
        const float before = r.progress;
        r.progress = nearest(pos, before);
        if (before >= 0) r.travelled += r.progress - before;
        const float speed = car.rb ? car.rb->speed() : 0.f;
        const glm::vec3 aim = path->positionAt(r.progress + 6.f + 0.45f * speed);
        const glm::vec3 forward = car.transform().forward();
        const glm::vec3 toAim = aim - pos;
        const float side = forward.z * toAim.x - forward.x * toAim.z; // > 0: aim to the right
        const float angle = glm::degrees(std::atan2(side, forward.x * toAim.x + forward.z * toAim.z));
        car.Btn_AccelerationActivate();
        if (angle < -3.f) car.Btn_LeftActivate();
        else car.Btn_LeftDeactivate();
        if (angle > 3.f) car.Btn_RightActivate();
        else car.Btn_RightDeactivate();
    }

    const TrackPath* path = nullptr;
    std::vector<Robot> robots;
};

} // namespace velox::bench
