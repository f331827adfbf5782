// What a race's simulation costs. BM_RaceStep is the real thing: the first track's
// scene with its triggers and the car templates, 1, 2 or 4 cars driving, one fixed step
// of the whole game per iteration (its figure predicts `velox race --headless`).
// BM_RaceGrowth shows how that cost grows with the cars on the grid and the track's
// triangles. BM_EngineRayCars is the physics engine alone: four box cars held up by ray-cast wheels
// on a 10,000-triangle road, each casting its wheel, ground and look-ahead rays.

#include "race_world.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace velox;

constexpr float kDt = 0.02f;
constexpr int kCellsX = 100, kCellsZ = 50; // 100 × 50 quads = 10,000 triangles
constexpr float kCell = 1.f;

float roadHeight(float x, float z) { return 0.15f * std::sin(x * 0.3f) * std::cos(z * 0.2f); }

struct Car {
    Rigidbody* rb = nullptr;
    std::array<glm::vec3, 4> wheels{glm::vec3(0.45f, 0, 0.8f), glm::vec3(-0.45f, 0, 0.8f), glm::vec3(0.45f, 0, -0.8f),
                                    glm::vec3(-0.45f, 0, -0.8f)};
    std::array<float, 4> previous{};
    float steer = 0;
};

struct RayCarWorld {
    Engine engine;
    Scene* scene = nullptr;
    PhysicsWorld* physics = nullptr;
    std::vector<Car> cars;
    long long hits = 0;

    RayCarWorld() {
        engine.log().setQuiet(true);
        scene = &engine.scenes().setActive(std::make_unique<Scene>(engine, "Bench"));
        Object& road = scene->createObject("Road");
        road.setTag("Road");
        std::vector<glm::vec3> v;
        std::vector<int> idx;
        for (int z = 0; z <= kCellsZ; ++z)
            for (int x = 0; x <= kCellsX; ++x) {
                const float px = x * kCell - kCellsX * kCell / 2, pz = z * kCell - kCellsZ * kCell / 2;
                v.emplace_back(px, roadHeight(px, pz), pz);
            }
        for (int z = 0; z < kCellsZ; ++z)
            for (int x = 0; x < kCellsX; ++x) {
                const int a = z * (kCellsX + 1) + x, b = a + 1, c = a + kCellsX + 1, d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        road.addComponent<MeshCollider>().setMesh(std::move(v), std::move(idx));
        for (int i = 0; i < 4; ++i) {
            Object& o = scene->createObject("Car");
            o.setTag("Car");
            o.setLayer(8);
            o.transform().setPosition({-30.f + 15.f * i, 0.6f, -10.f + 4.f * i});
            o.transform().setEulerAngles({0, 20.f * i, 0});
            auto& body = o.addComponent<BoxCollider>();
            body.setSize({1, 0.4f, 2});
            body.setCenter({0, 0.2f, 0});
            Car car;
            car.rb = &o.addComponent<Rigidbody>();
            car.rb->setCenterOfMass({0, -0.1f, 0});
            car.steer = (i % 2 ? 1.f : -1.f) * (10.f + 5.f * i);
            cars.push_back(car);
        }
        physics = &scene->system<PhysicsWorld>();
        for (int i = 0; i < 100; ++i) step(); // settle on the springs
    }

    void drive(Car& car) {
        Rigidbody& rb = *car.rb;
        const LayerMask ground = ~layerBit(8);
        const glm::vec3 up = rb.transformDirection({0, 1, 0});
        const glm::vec3 fwd = rb.transformDirection({0, 0, 1});
        const glm::vec3 right = rb.transformDirection({1, 0, 0});
        // Four spring-and-damper wheels.
        int onGround = 0;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 origin = rb.transformPoint(car.wheels[i]);
            if (auto hit = physics->raycast(origin, -up, 0.6f, ground)) {
                const float compression = 0.45f - hit->distance;
                const float force = 30.f * compression + 3.f * (compression - car.previous[i]) / kDt;
                car.previous[i] = compression;
                rb.addForceAtPosition(up * force, origin);
                ++onGround;
            }
        }
        // The two ground rays (slope under the body, landing check).
        const auto slope = physics->raycast(rb.position(), -up, 10, ground);
        const auto landing = physics->raycast(rb.position(), {0, -1, 0}, 0.3f, ground);
        hits += onGround + (slope ? 1 : 0) + (landing ? 1 : 0);
        // Five look-ahead rays.
        const glm::vec3 nose = rb.transformPoint({0, 0.2f, 1});
        const glm::vec3 dirs[5] = {fwd, fwd, fwd, fwd + 0.4f * right, fwd - 0.4f * right};
        const glm::vec3 from[5] = {nose, rb.transformPoint(car.wheels[1]), rb.transformPoint(car.wheels[0]),
                                   rb.transformPoint(car.wheels[0]), rb.transformPoint(car.wheels[1])};
        for (int i = 0; i < 5; ++i) hits += physics->raycast(from[i], dirs[i], i == 0 ? 6.f : 4.f, kAllLayers).has_value();
        if (onGround >= 2) {
            const glm::vec3 lv = rb.localVelocity();
            rb.addRelativeForce({-lv.x * 4.f, 0, -lv.z * 0.3f});
            rb.addRelativeForce({0, 0, 6});
            rb.addTorque(-rb.angularVelocity() * 0.05f);
        }
        if (rb.speed() > 0.1f) rb.moveRotation(rb.rotation() * Transform::quatFromEuler({0, car.steer * kDt, 0}));
        if (rb.speed() > 6) rb.setVelocity(glm::normalize(rb.velocity()) * 6.f);
        // Keep to the road.
        const glm::vec3 p = rb.position();
        if (std::abs(p.x) > kCellsX * 0.45f || std::abs(p.z) > kCellsZ * 0.45f) rb.transform().setPosition({0, 0.6f, 0});
    }

    void step() {
        for (Car& c : cars) drive(c);
        physics->fixedStep(kDt);
    }
};

void BM_RaceStep(benchmark::State& state) {
    bench::RaceWorld world(static_cast<int>(state.range(0)));
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    for (auto _ : state) world.step();
    // Simulated seconds per wall second: "x real time".
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDt, benchmark::Counter::kIsRate);
    const int driven = static_cast<int>(state.range(0));
    state.counters["laps_per_car"] = world.lapsDriven() / (driven > 0 ? driven : 4);
    state.SetLabel(driven > 0 ? std::to_string(driven) + " of 4 cars driven by the robot, track_01"
                              : "4 cars driven by the computer drivers (as velox race --headless --autopilot), track_01");
}
// 0: the computer drivers drive all four cars, which predicts the real race.
BENCHMARK(BM_RaceStep)->Arg(0)->Arg(4)->Arg(2)->Arg(1)->Iterations(15000)->Unit(benchmark::kMicrosecond);

/// How the race's cost grows: with the cars on the grid (range 0: 1, 2 or 4, all driven
/// by the computer drivers) and with the track's triangles (range 1: the road piece
/// length in decimetres; the track builder's default is 20).
void BM_RaceGrowth(benchmark::State& state) {
    const int gridCars = static_cast<int>(state.range(0));
    const float segment = static_cast<float>(state.range(1)) / 10.f;
    bench::RaceWorld world(0, 1, gridCars, segment);
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    for (auto _ : state) world.step();
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDt, benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(world.triangles);
    state.counters["laps_per_car"] = world.lapsDriven() / gridCars;
    state.SetLabel(std::to_string(gridCars) + " cars, road pieces of " + std::to_string(segment).substr(0, 3) + " m");
}
BENCHMARK(BM_RaceGrowth)
    ->Args({1, 20})
    ->Args({2, 20})
    ->Args({4, 20})
    ->Args({4, 5})
    ->Args({4, 10})
    ->Args({4, 40})
    ->Args({4, 80})
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_EngineRayCars(benchmark::State& state) {
    RayCarWorld world;
    for (auto _ : state) world.step();
    state.counters["rays_hit_per_step"] =
        benchmark::Counter(static_cast<double>(world.hits) / static_cast<double>(state.iterations() + 100));
    state.SetLabel("4 cars x 11 rays + step, 10k-triangle road");
}
BENCHMARK(BM_EngineRayCars)->Unit(benchmark::kMicrosecond);

} // namespace
