// What the cars' models cost a race's start: reading the six .glb files (parse, checks,
// meshes in the game's axes) and the car templates that show them.
#include "app/register_game.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/render/model.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace velox;

const std::vector<std::string> kCars = {"comet", "bison", "hornet", "viper", "falcon", "boxer"};

void BM_ReadTheSixCarModels(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& car : kCars) {
            std::string error;
            auto model = loadModelFile(std::string(VELOX_BENCH_CONTENT_DIR) + "/models/velox_" + car + ".glb", error);
            if (!model) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(model);
        }
    }
}
BENCHMARK(BM_ReadTheSixCarModels)->Unit(benchmark::kMillisecond);

/// The six car templates from nothing, their models included.
void BM_LoadTheSixCarTemplates(benchmark::State& state) {
    Engine engine;
    engine.log().setQuiet(true);
    registerGameTypes(engine.types());
    ContentLibrary& content = engine.scenes().content();
    content.setRoot(VELOX_BENCH_CONTENT_DIR);
    for (auto _ : state) {
        content.clear();
        for (const std::string& car : kCars) {
            std::string error;
            if (!content.loadTemplate("templates/cars/velox_" + car + ".json", error)) state.SkipWithError(error.c_str());
        }
    }
}
BENCHMARK(BM_LoadTheSixCarTemplates)->Unit(benchmark::kMillisecond);

} // namespace
