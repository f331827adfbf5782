/*
 * Checks that button bindings written in scene data call component operations with the right
 * arguments, and that a bad binding stops the scene from loading. Scene text goes to a scratch
 * file and through the scene builder; a good scene is then made active and its button clicked. A
 * probe component records what was called. Its type has to be registered with the engine before
 * the build, because the data refers to it by name.
 */
#include "engine/core/scene_manager.h"
#include "engine/data/describe.h"
#include "engine/data/scene_builder.h"
#include "engine/data/type_registry.h"
#include "support/scratch_dir.h"
#include "ui_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velox::test {
namespace {

/// The operations a menu button might call, one per kind of argument.
class MenuProbe : public Behaviour {
    VELOX_COMPONENT(MenuProbe)
public:
    // One string per call, in order, so a single comparison checks the operation, its argument and
    // the sequence.
    std::vector<std::string> calls;
    void Choose_GameMode(std::string s) { calls.push_back("mode " + s); }
    void GoToPage(int n) { calls.push_back("page " + std::to_string(n)); }
    void ChangeGlobalVolume(float v) { calls.push_back(fmt::format("volume {}", v)); }
    void MuteUnmuteAudio(bool on) { calls.push_back(on ? "sound on" : "sound off"); }
    void Select(Object* o) { calls.push_back("select " + (o ? o->name() : std::string("nothing"))); }
    void Quit() { calls.push_back("quit"); }
};

// These names are what follows the dot in a binding's "call". One not registered here, such as
// "Explode", is refused when the scene loads.
void MenuProbe::describe(Describe& d) {
    d.operation("Choose_GameMode", &MenuProbe::Choose_GameMode);
    d.operation("GoToPage", &MenuProbe::GoToPage);
    d.operation("ChangeGlobalVolume", &MenuProbe::ChangeGlobalVolume);
    d.operation("MuteUnmuteAudio", &MenuProbe::MuteUnmuteAudio);
    d.operation("Select", &MenuProbe::Select);
    d.operation("Quit", &MenuProbe::Quit);
}

struct SceneFile {
    // A folder of this process's own: parallel test runs on one machine never share it.
    ScratchDir scratch{"velox-ui-bindings"};
    // Initialised from the scratch folder, so it has to be declared after it.
    std::filesystem::path dir = scratch.path();
    std::string write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

// Pastes the argument in as raw JSON, so it must be a complete array. With anchor and pivot in the
// top left corner, the button spans x 100 to 400 and y 100 to 180, measured down from the top.
std::string menuScene(const std::string& onClick) {
    return R"({ "name": "Menu", "objects": [
      { "name": "Manager", "components": [ { "type": "MenuProbe" } ] },
      { "name": "Canvas", "components": [ { "type": "RectTransform" } ], "children": [
        { "name": "Btn_Arcade", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "anchoredPosition": [100, -100], "sizeDelta": [300, 80] },
          { "type": "Image", "colour": "#336699" },
          { "type": "Button", "onClick": )" +
           onClick + R"( } ] } ] } ] })";
}

TEST(UiBindings, ButtonBindingsFromDataCarryEveryKindOfArgument) {
    UiWorld w;
    w.engine.types().addComponent<MenuProbe>();
    SceneFile files;
    const std::string path = files.write("menu.json", menuScene(R"([
        {"call": "MenuProbe.Choose_GameMode", "target": "Manager", "arg": "Arcade"},
        {"call": "MenuProbe.GoToPage", "target": "Manager", "arg": 2},
        {"call": "MenuProbe.ChangeGlobalVolume", "target": "Manager", "arg": 0.5},
        {"call": "MenuProbe.MuteUnmuteAudio", "target": "Manager", "arg": false},
        {"call": "MenuProbe.Select", "target": "Manager", "arg": {"ref": "Canvas/Btn_Arcade"}},
        {"call": "MenuProbe.Quit", "target": "Manager"}
    ])"));
    std::string error;
    auto scene = SceneBuilder::buildNow(w.engine, path, "Menu", error);
    ASSERT_TRUE(scene) << error;
    w.engine.scenes().setActive(std::move(scene));
    w.stepFrames(1);
    auto* probe = w.scene().find("Manager")->getComponent<MenuProbe>();
    // Follows the order of the bindings in the data. The reference has become the object itself,
    // whose name the probe prints.
    const std::vector<std::string> expected{"mode Arcade", "page 2", "volume 0.5", "sound off", "select Btn_Arcade", "quit"};

    // Calls the bindings directly first, so a failure here lies in the bindings and not in layout
    // or pointer handling.
    w.scene().find("Canvas/Btn_Arcade")->getComponent<Button>()->invokeClick();
    EXPECT_EQ(probe->calls, expected);

    // Cleared so that the real click is compared alone; (200, 140) lies inside the button.
    probe->calls.clear();
    w.click({200, 140}); // the loaded button, laid out from its data
    EXPECT_EQ(probe->calls, expected);
}

TEST(UiBindings, BadBindingsAreLoadingErrorsNamingFileAndPath) {
    struct Case {
        const char* onClick;
        const char* problem;
    };
    // Arguments are not converted: 1 does not pass for true, nor "two" for a number. A missing
    // target also fails at load, before the button could be pressed.
    const Case cases[] = {
        {R"([{"call": "MenuProbe.Explode", "target": "Manager"}])", "has no bindable operation 'Explode'"},
        {R"([{"call": "MenuProbe.GoToPage", "target": "Manager", "arg": "two"}])", "takes an integer"},
        {R"([{"call": "MenuProbe.MuteUnmuteAudio", "target": "Manager", "arg": 1}])", "takes true or false"},
        {R"([{"call": "MenuProbe.Quit", "target": "Manager", "arg": 1}])", "takes no argument"},
        {R"([{"call": "MenuProbe.Quit", "target": "Nobody"}])", "no object at 'Nobody'"},
    };
    for (const Case& c : cases) {
        UiWorld w;
        w.engine.types().addComponent<MenuProbe>();
        SceneFile files;
        const std::string path = files.write("broken_menu.json", menuScene(c.onClick));
        std::string error;
        EXPECT_FALSE(SceneBuilder::buildNow(w.engine, path, "Menu", error)) << c.onClick;
        EXPECT_NE(error.find("broken_menu.json"), std::string::npos) << error;
        // The path ends in the binding's index in the array, counted from 0.
        EXPECT_NE(error.find("onClick/0"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

} // namespace
} // namespace velox::test
