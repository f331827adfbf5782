// Engine core costs: a frame of a busy scene, copying a template, saving preferences.
// Each frame benchmark also counts heap allocations: steady-state frames should make none.

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/describe.h"
#include "engine/data/type_registry.h"
#include "engine/prefs/preference_store.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

// Counting replacement of the global allocator; GCC cannot see that new and free pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Atomic, since an allocation on any thread goes through the same counter. It only goes up: frees
// are not subtracted, so it counts calls and not live blocks.
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
    ++g_allocations;
    // malloc(0) may return null, which would be taken for out of memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form needs replacing too: blocks come from malloc, so both forms must hand them to
// free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velox {
namespace {

/// A behaviour with a little work in each hook, like a spinning decoration.
class BusyBehaviour : public Behaviour {
    VELOX_COMPONENT(BusyBehaviour)
public:
    float speed = 90;
    // Scaled by the frame's time, so the turn rate does not depend on frame length: at 0.02 s, a
    // speed of 90 turns 1.8 per call.
    void onFrame() override { transform().rotate(glm::vec3(0, speed * clock().deltaTime(), 0)); }
    void onPhysicsStep() override { m_phase += clock().fixedDeltaTime(); }

private:
    float m_phase = 0;
};
void BusyBehaviour::describe(Describe& d) { d.field("speed", &BusyBehaviour::speed); }

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    Engine engine;
    engine.types().addComponent<BusyBehaviour>();
    engine.scenes().setActive(std::make_unique<Scene>(engine, "Bench"));
    for (int i = 0; i < 1000; ++i) engine.activeScene().createObject("Busy").addComponent<BusyBehaviour>();
    for (int i = 0; i < 10; ++i) engine.runFrame(0.02); // past the first frames
    // The total already includes building the scene and the warm-up frames, so only the difference
    // from here on is reported.
    const long long before = g_allocations.load();
    for (auto _ : state) engine.runFrame(0.02);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    Engine engine;
    engine.types().addComponent<BusyBehaviour>();
    engine.scenes().setActive(std::make_unique<Scene>(engine, "Bench"));
    Scene holder(engine, "Templates");
    Object& root = holder.createObject("Car");
    // Counting from 1 gives 49 parts, which with the root make 50 objects. Each part hangs
    // directly under the root, and only the parts carry a behaviour.
    for (int i = 1; i < 50; ++i) holder.createObject("Part" + std::to_string(i), &root.transform()).addComponent<BusyBehaviour>();
    Scene& scene = engine.activeScene();
    for (auto _ : state) {
        Object& copy = scene.instantiate(root);
        benchmark::DoNotOptimize(&copy);
        // Removing the copy is left out of the timing. Without it, the scene would gain 50 objects
        // with each iteration.
        state.PauseTiming();
        scene.destroy(copy);
        scene.flushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_SavePreferences100Keys(benchmark::State& state) {
    Log log;
    log.setQuiet(true);
    // The process id keeps two runs at the same time from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("velox-bench-prefs-" + std::to_string(::getpid()));
    PreferenceStore store(log, dir.string());
    store.open();
    int round = 0;
    for (auto _ : state) {
        // Adding the round changes every value before each save: key 5 holds "5" in round 0 and
        // "6" in round 1. The timing covers these 100 writes as well as the save.
        for (int i = 0; i < 100; ++i) store.setString("PP_" + std::to_string(i) + "_Desktop_Left", std::to_string(round + i));
        ++round;
        if (!store.save()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SavePreferences100Keys)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velox
