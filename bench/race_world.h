#pragma once

// A real race for the benchmarks: the first track's scene with its triggers, the car
// templates and the headless platform (null renderer, silent audio), exactly as
// `velox race --headless` runs it. Either the computer drivers race all four cars (as
// `--autopilot` does: the player's car gets the autopilot), or a robot steers each
// driven car toward a point a little ahead on the track path through the same control
// flags as the touch buttons and the computer driver, so the cars lap the track among
// each other. A smaller grid leaves the last cars out of the race (switched off after
// the grid is built); another segment length rebuilds the same track from shorter or
// longer straight pieces, so with more or fewer triangles.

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
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace velox::bench {

class RaceWorld {
public:
    /// `driven`: how many cars (from grid slot 0) the robot drives; the others idle.
    /// 0: no robot, the computer drivers drive every car. `gridCars`: how many cars race
    /// (from slot 0). `segmentLength` > 0: the track's road piece length, metres.
    explicit RaceWorld(int driven, unsigned long long seed = 1, int gridCars = 4, float segmentLength = 0) {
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
        if (error.empty()) error = engine.scenes().loadFileNow(trackFile(segmentLength));
        if (!error.empty()) return;
        // A race that does not end while it is measured: every step is a racing step.
        if ((lapCounter = engine.activeScene().findComponent<LapCounter>())) lapCounter->lapNumber = 1000;
        engine.runFrame(0.02); // the race manager builds the grid
        Object* pathObject = engine.activeScene().find("Track_Path");
        path = pathObject ? pathObject->getComponent<TrackPath>() : nullptr;
        if (Game_Manager* gm = Game_Manager::instance)
            for (CarController* car : gm->list_Cars) {
                if (!car) continue;
                if (static_cast<int>(cars.size()) >= gridCars) {
                    car->object().setActive(false);
                    continue;
                }
                cars.push_back(car);
                if (static_cast<int>(robots.size()) < driven) robots.push_back({car, -1.f, 0});
                const auto* ai = car->object().getComponent<CarAI>();
                if (driven == 0 && !(ai && ai->enabled())) CarAI::AttachAutopilot(*car);
            }
        for (const auto& o : engine.activeScene().objects())
            if (const auto* mesh = o->getComponent<MeshCollider>()) triangles += mesh->triangleCount();
        if (!path || cars.empty() || robots.size() != static_cast<std::size_t>(driven)) {
            error = "the first track has no path or too few cars";
            return;
        }
        // Past the countdown, so every step is a racing step.
        for (int i = 0; i < 300 && cars.front()->b_CountdownActivate; ++i) engine.runFrame(0.02);
    }

    /// One fixed step of the race (the headless loop runs one per frame).
    void step() {
        for (Robot& r : robots) steer(r);
        engine.runFrame(0.02);
    }

    /// Laps the driven cars have covered between them, as the robots followed the path
    /// (with the computer drivers, as the lap counter counted them).
    double lapsDriven() const {
        if (robots.empty()) {
            double laps = 0;
            if (lapCounter)
                for (const int lap : lapCounter->carLap) laps += lap;
            return laps;
        }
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
    std::size_t triangles = 0; ///< of the track's mesh colliders

private:
    /// The first track's scene, or a copy of it with another road piece length.
    std::string trackFile(float segmentLength) {
        const std::string original = "scenes/tracks/track_01.json";
        if (segmentLength <= 0) return original;
        std::ifstream in(std::string(VELOX_BENCH_CONTENT_DIR) + "/" + original);
        std::stringstream text;
        text << in.rdbuf();
        std::string scene = text.str();
        const std::string builder = "\"type\": \"TrackBuilder\",";
        const std::size_t at = scene.find(builder);
        if (at == std::string::npos) return original;
        scene.insert(at + builder.size(), " \"segmentLength\": " + std::to_string(segmentLength) + ",");
        std::string copy = (std::filesystem::temp_directory_path() / "velox_bench_track_").string();
        copy.append(std::to_string(static_cast<int>(segmentLength * 100))).append("cm.json");
        std::ofstream(copy) << scene;
        return copy;
    }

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
    LapCounter* lapCounter = nullptr;
    std::vector<CarController*> cars;
    std::vector<Robot> robots;
};

} // namespace velox::bench
