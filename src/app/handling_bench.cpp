/*
 * Measures how cars handle on flat ground and prints one table row for each. runBenchCommand picks
 * the car templates and passes each to measureHandling, which runs separate tests at rest, in a
 * straight line and in full-lock turns. Each test builds its own BenchRun, which replaces the
 * engine's active scene, so no test starts from the state another left behind. The car is driven
 * through the same button calls throughout, and the figures are read from its rigid body after
 * each step.
 */
#include "app/handling_bench.h"

#include "app/command_helpers.h"
#include "app/app_options.h"
#include "app/register_game.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace velox {
namespace {

// Seconds of game time per step. The loop counts below are in these steps: 50 make 1 s, 150 make 3
// s and 1500 make 30 s.
constexpr double kStep = 0.02;
constexpr float kTurnSpeed = 15.f;

/// One car on a fresh flat ground, with its computer driver switched off so only the
/// control flags drive it.
struct BenchRun {
    BenchRun(Engine& e, const Object& tmpl) : engine(e) {
        engine.scenes().setActive(std::make_unique<Scene>(engine, "HandlingBench"));
        // The car starts at the origin, with 200 m of ground behind it and 2000 m ahead. The 30 s
        // of throttle and the braking after it have to fit in that length.
        buildFlatGround(engine.activeScene(), 150, -200, 2000);
        Object& copy = engine.activeScene().instantiate(tmpl, glm::vec3(0), glm::quat(1, 0, 0, 0));
        car = copy.getComponent<CarController>();
        if (auto* ai = copy.getComponent<CarAI>()) ai->setEnabled(false);
        car->b_CountdownActivate = false;
        car->playerNumber = 1;
        car->b_InitInputWhenGameStart = false;
    }
    // Puts an empty scene in place of the test's own, so the car pointer must not be used after
    // the run ends.
    ~BenchRun() { engine.scenes().setActive(std::make_unique<Scene>(engine, "Empty")); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.runFrame(kStep);
    }
    Rigidbody& body() const { return *car->rb; }
    // The up vector's y is the cosine of the lean, so below 0.5 means tipped by more than 60
    // degrees. It tells only how the car stands at the moment of the call.
    bool flipped() const { return car->transform().up().y < 0.5f; }
    Engine& engine;
    CarController* car = nullptr;
};

// The angle on the ground from +z towards +x, in radians: a velocity along +x gives half pi.
// Height is ignored.
float headingOf(const glm::vec3& v) { return std::atan2(v.x, v.z); }

// Brings an angle into the range from minus pi to pi, so a small turn across the seam stays small:
// from 3.1 to -3.1 the difference is -6.2, which becomes about 0.083.
float wrapAngle(float a) {
    while (a > glm::pi<float>()) a -= glm::two_pi<float>();
    while (a < -glm::pi<float>()) a += glm::two_pi<float>();
    return a;
}

/// Radius of the circle driven at full lock to the right, keeping about kTurnSpeed with
/// the throttle: path length over the turn of the velocity's direction.
float turningRadius(BenchRun& run, float& slipDegrees, float& meanSpeed) {
    CarController& c = *run.car;
    c.Btn_AccelerationActivate();
    // Gives up after 30 s, so a car that cannot reach the turn speed still goes into the circle at
    // the speed it has. This is why the real mean speed is reported too.
    for (int i = 0; i < 1500 && run.body().speed() < kTurnSpeed; ++i) run.step();
    c.Btn_RightActivate();
    auto holdSpeed = [&] {
        if (run.body().speed() < kTurnSpeed) c.Btn_AccelerationActivate();
        else c.Btn_AccelerationDeactivate();
    };
    for (int i = 0; i < 150; ++i) { holdSpeed(); run.step(); } // settle into the circle
    float path = 0, turned = 0, slip = 0, speeds = 0;
    int samples = 0;
    glm::vec3 last = run.body().position();
    float lastHeading = headingOf(run.body().velocity());
    for (int i = 0; i < 300; ++i) {
        holdSpeed();
        run.step();
        const glm::vec3 p = run.body().position();
        const glm::vec3 v = run.body().velocity();
        path += glm::length(glm::vec2(p.x - last.x, p.z - last.z));
        // Signed changes are added up step by step, so the sum can pass a full circle. This holds
        // as long as the car turns less than half a circle in one step.
        turned += wrapAngle(headingOf(v) - lastHeading);
        speeds += glm::length(v);
        // Slip is the angle between where the car points and where it moves, whichever side it is
        // on.
        slip += std::abs(glm::degrees(wrapAngle(headingOf(run.car->transform().forward()) - headingOf(v))));
        ++samples;
        last = p;
        lastHeading = headingOf(v);
    }
    slipDegrees = samples ? slip / samples : 0;
    meanSpeed = samples ? speeds / samples : 0;
    // An arc's length is its radius times its angle: 90 m driven over a turn of 3 radians gives 30
    // m. A car that hardly turned gets 0 instead of a division by almost nothing.
    return std::abs(turned) > 1e-3f ? path / std::abs(turned) : 0.f;
}

} // namespace

// Cell counts are rounded up, so the ground covers at least the area asked for and may reach past
// it on the +x and +z sides. A halfWidth of 25 needs three 20 m cells and runs from -25 to 35.
void buildFlatGround(Scene& scene, float halfWidth, float zFrom, float zTo) {
    constexpr float kCell = 20;
    const int nx = std::max(1, static_cast<int>(std::ceil(2 * halfWidth / kCell)));
    const int nz = std::max(1, static_cast<int>(std::ceil((zTo - zFrom) / kCell)));
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) vertices.emplace_back(-halfWidth + i * kCell, 0.f, zFrom + j * kCell);
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Each row has nx + 1 vertices, so c and d lie one row further along z than a and b.
            // Both triangles are wound so that their right-hand normal points up.
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    Object& ground = scene.createObject("Ground");
    ground.addComponent<MeshCollider>().setMesh(std::move(vertices), std::move(indices));
}

HandlingFigures measureHandling(Engine& engine, const std::string& templateFile) {
    HandlingFigures f;
    std::string error;
    const Object* tmpl = engine.scenes().content().loadTemplate(templateFile, error);
    if (!tmpl) {
        f.car = templateFile;
        f.error = error;
        return f;
    }
    f.car = tmpl->name();
    {
        // A run of its own, only to ask whether the car can drive, so that the tests do not report
        // figures for one that cannot.
        BenchRun probe(engine, *tmpl);
        if (!probe.car || !probe.car->isDrivable()) {
            f.error = "the car cannot drive (see the log)";
            return f;
        }
    }

    // Resting: settle, then watch the body's height and any creeping.
    {
        BenchRun run(engine, *tmpl);
        run.step(150);
        const glm::vec3 start = run.body().position();
        float lo = start.y, hi = start.y;
        for (int i = 0; i < 150; ++i) {
            run.step();
            lo = std::min(lo, run.body().position().y);
            hi = std::max(hi, run.body().position().y);
        }
        const glm::vec3 end = run.body().position();
        // Metres to millimetres: a body moving between 0.500 and 0.502 m gives 2 mm.
        f.restBounce = (hi - lo) * 1000.f;
        // The distance between the first and last positions, so swaying that returns to its start
        // does not count as creep.
        f.restCreep = glm::length(glm::vec2(end.x - start.x, end.z - start.z)) * 1000.f;
    }

    // Straight line: throttle from rest, then the brake from the top speed.
    {
        BenchRun run(engine, *tmpl);
        run.step(100);
        std::vector<float> speeds;
        run.car->Btn_AccelerationActivate();
        for (int i = 0; i < 1500; ++i) {
            run.step();
            speeds.push_back(run.body().speed());
        }
        f.topSpeed = *std::max_element(speeds.begin(), speeds.end());
        auto firstTime = [&](float fraction) {
            for (std::size_t i = 0; i < speeds.size(); ++i)
                if (speeds[i] >= fraction * f.topSpeed) return static_cast<float>((i + 1) * kStep);
            return 0.f;
        };
        f.timeTo50 = firstTime(0.5f);
        f.timeTo90 = firstTime(0.9f);
        run.car->Btn_AccelerationDeactivate();
        run.car->Btn_BreakActivate();
        const glm::vec3 from = run.body().position();
        // Ends when the car has almost stopped, or after 30 s. The forward speed is signed, so
        // rolling backwards ends it as well.
        for (int i = 0; i < 1500 && run.body().localVelocity().z > 0.05f; ++i) run.step();
        const glm::vec3 to = run.body().position();
        f.stoppingDistance = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
        f.flipped = f.flipped || run.flipped();
    }

    // Full lock at 15 m/s, holding the grip (no drift) and then letting it drift.
    {
        BenchRun run(engine, *tmpl);
        run.step(50);
        // Changes only this run's copy of the car; the drift test below starts again from the
        // template with its own range.
        run.car->refCoeffZ_Min = run.car->refCoeffZ_Max;
        float slip = 0;
        f.radiusGrip = turningRadius(run, slip, f.turnSpeedGrip);
        f.flipped = f.flipped || run.flipped();
    }
    {
        BenchRun run(engine, *tmpl);
        run.step(50);
        f.radiusDrift = turningRadius(run, f.driftSlip, f.turnSpeedDrift);
        f.flipped = f.flipped || run.flipped();
    }
    return f;
}

// Lists the templates that load and carry a CarController, which BenchRun needs. A folder that
// cannot be opened gives an empty list instead of an exception.
std::vector<std::string> carTemplateFiles(Engine& engine) {
    std::vector<std::string> out;
    const std::filesystem::path dir = std::filesystem::path(engine.scenes().content().root()) / "templates" / "cars";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "templates/cars/" + entry.path().filename().string();
        std::string error;
        const Object* tmpl = engine.scenes().content().loadTemplate(file, error);
        if (tmpl && tmpl->getComponent<CarController>()) out.push_back(file);
    }
    // A directory is read in no fixed order; sorting keeps the table's rows the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// Returns 2 for wrong arguments or an unknown car, 1 when there are no templates or a car could
// not be measured, and 0 otherwise.
int runBenchCommand(const AppOptions& options) {
    std::string what, carName;
    for (std::size_t i = 0; i < options.rest.size(); ++i) {
        const std::string& a = options.rest[i];
        // A last "--car" with no name after it falls through to the unknown argument message.
        // "--car=" with nothing behind it leaves the name empty, and all the cars are measured.
        if (a == "--car" && i + 1 < options.rest.size()) carName = options.rest[++i];
        else if (a.rfind("--car=", 0) == 0) carName = a.substr(6);
        else if (what.empty() && !a.empty() && a[0] != '-') what = a;
        else {
            std::fprintf(stderr, "velox bench: unknown argument '%s'\nUsage: velox bench handling [--car NAME]\n", a.c_str());
            return 2;
        }
    }
    if (what != "handling") {
        std::fprintf(stderr, "velox bench: say what to measure\nUsage: velox bench handling [--car NAME]\n");
        return 2;
    }

    Engine engine;
    engine.log().setQuiet(true);
    registerGameTypes(engine.types());
    // The root has to be set before the templates are listed, because they are looked up under it.
    engine.scenes().content().setRoot(resolveContentDir(options));
    std::vector<std::string> files = carTemplateFiles(engine);
    if (!carName.empty()) {
        std::vector<std::string> chosen;
        for (const std::string& file : files) {
            std::string error;
            const Object* tmpl = engine.scenes().content().loadTemplate(file, error);
            const std::string stem = std::filesystem::path(file).stem().string();
            const std::string wanted = lowerCase(carName);
            // "Velox_Comet", "velox_comet" or plain "comet".
            if (lowerCase(tmpl->name()) == wanted || lowerCase(stem) == wanted || lowerCase(stem) == "velox_" + wanted)
                chosen.push_back(file);
        }
        if (chosen.empty()) {
            std::fprintf(stderr, "velox bench: no car named '%s'\n", carName.c_str());
            return 2;
        }
        files = chosen;
    }
    if (files.empty()) {
        std::fprintf(stderr, "velox bench: no car templates under %s/templates/cars\n", engine.scenes().content().root().c_str());
        return 1;
    }

    std::printf("Handling on flat ground, %.0f ms physics step; turns at full lock near %.0f m/s.\n", kStep * 1000, kTurnSpeed);
    std::printf("%-14s %8s %7s %7s %8s %15s %16s %6s %8s %9s\n", "car", "top m/s", "0-50%", "0-90%", "stop m",
                "R grip m (m/s)", "R drift m (m/s)", "slip", "rest mm", "creep mm");
    int failures = 0;
    for (const std::string& file : files) {
        const HandlingFigures f = measureHandling(engine, file);
        if (!f.error.empty()) {
            std::printf("%-14s %s\n", f.car.c_str(), f.error.c_str());
            // A failed car gets its error as a row and the rest are still measured; the count only
            // decides the exit status.
            ++failures;
            continue;
        }
        std::printf("%-14s %8.1f %6.2fs %6.2fs %8.1f %8.1f (%4.1f) %9.1f (%4.1f) %5.0f° %8.2f %9.2f%s\n", f.car.c_str(),
                    f.topSpeed, f.timeTo50, f.timeTo90, f.stoppingDistance, f.radiusGrip, f.turnSpeedGrip, f.radiusDrift,
                    f.turnSpeedDrift, f.driftSlip, f.restBounce, f.restCreep, f.flipped ? "  FLIPPED" : "");
    }
    return failures ? 1 : 0;
}

} // namespace velox
