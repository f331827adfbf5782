// What drawing costs a headless run (the null renderer should cost next to nothing), and
// how long the track meshes take to build from their paths.
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace velox;

/// A frame of a scene with `n` meshes, four sounds and one particle effect, headless.
void BM_HeadlessFrameWithNullRendererAndAudio(benchmark::State& state) {
    Engine engine;
    engine.log().setQuiet(true);
    engine.setService(AudioService::makeNull(engine));
    engine.setService(Renderer::makeNull(engine));
    Scene& scene = engine.scenes().setActive(std::make_unique<Scene>(engine, "Bench"));
    auto clip = AudioClip::fromPcm(22050, std::vector<std::int16_t>(22050, 0));
    for (int i = 0; i < state.range(0); ++i) scene.createObject("Mesh").addComponent<MeshRenderer>();
    for (int i = 0; i < 4; ++i) {
        auto& s = scene.createObject("Car").addComponent<AudioSource>();
        s.setClip(clip);
        s.setLoop(true);
        s.setSpatialBlend(1);
        s.play();
    }
    scene.createObject("Puff").addComponent<ParticleEmitter>().play();
    for (auto _ : state) engine.runFrame(0.02);
}
BENCHMARK(BM_HeadlessFrameWithNullRendererAndAudio)->Arg(100)->Arg(1000);

/// A closed road ribbon through `n` points, banked.
void BM_RoadRibbon(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<glm::vec3> path(n);
    std::vector<float> bank(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        path[i] = {std::cos(a) * 300, std::sin(a * 3) * 4, std::sin(a) * 200};
        bank[i] = 5 * std::sin(a * 2);
    }
    for (auto _ : state) benchmark::DoNotOptimize(procedural::ribbon(path, 12, bank, true));
}
BENCHMARK(BM_RoadRibbon)->Arg(2000);

} // namespace
