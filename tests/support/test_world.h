#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace velox::test {

/// The window point in the middle of a widget as a drawn frame shows it: the interface
/// is laid out first, as drawing does (a world without a renderer never lays it out).
inline glm::vec2 shownCentre(Object& widget) {
    widget.scene()->system<UiSystem>().layout();
    return widget.getComponent<RectTransform>()->screenCenter();
}

/// A fresh engine per test with an empty running scene, driven by a manual clock:
/// every frame lasts exactly the fixed step unless a test says otherwise.
class TestWorld {
public:
    TestWorld() {
        engine.log().setQuiet(true);
        engine.log().setObserver([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        registerTestTypes(engine);
        engine.scenes().setActive(std::make_unique<Scene>(engine, "Test"));
    }
    /// The recording behaviours of the tests, so copies of them can be made.
    static void registerTestTypes(Engine& engine);

    Scene& scene() { return engine.activeScene(); }
    Object& create(const std::string& name, Transform* parent = nullptr) { return scene().createObject(name, parent); }

    void stepFrames(int n, double frameSeconds = Clock::kDefaultFixedStep) {
        for (int i = 0; i < n; ++i) engine.runFrame(frameSeconds);
    }
    void runFor(double seconds, double frameSeconds = Clock::kDefaultFixedStep) {
        const double end = engine.clock().time() + seconds - 1e-9;
        while (engine.clock().time() < end) engine.runFrame(frameSeconds);
    }
    bool logged(const std::string& fragment) const {
        for (const auto& l : logLines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    Engine engine;
    std::vector<std::string> logLines;
};

/// Writes down every call it gets, as "name:hook", into a shared journal.
class RecordingBehaviour : public Behaviour {
    VELOX_COMPONENT(RecordingBehaviour)
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool showsOnly = false;

    bool onlyShows() const override { return showsOnly; }
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("physics"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }

    void note(const std::string& what) {
        if (journal) journal->push_back((label.empty() ? object().name() : label) + ":" + what);
    }
};

} // namespace velox::test
