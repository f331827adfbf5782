#pragma once

// The controls page as the player meets it: the game's own page template in its small
// scene, a store, and input from the scripted backend (pads are virtual pads of the
// scripted backend unless a test plugs in an SDL one).

#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "input/controls_page.h"
#include "input/setup_inputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velox::test {

/// A table case's description as a test name: its letters and digits.
inline std::string CaseName(const char* what) {
    std::string name;
    for (const char* p = what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

struct ControlsWorld {
    static constexpr const char* kPage = "Canvas_Controls/Page_Controls";

    ControlsWorld() {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    }

    /// Loads the page's scene and runs its first frames (the page opens by itself).
    void open() {
        const std::string error = world.engine.scenes().loadFileNow("scenes/controls.json", "Controls");
        ASSERT_EQ(error, "");
        step(3);
        page = object(kPage)->getComponent<ControlsPage>();
        setup = object(kPage)->getComponent<SetupInputs>();
        events = world.engine.find("EventSystem")->getComponent<EventSystem>();
    }

    void step(int n = 1) { world.stepFrames(n); }
    /// A key goes down for a frame, then up.
    void tap(KeyCode code) {
        input->queueKey(code, true);
        step();
        input->queueKey(code, false);
        step();
    }
    int connectPad(const std::string& name = "Test pad") {
        const int id = input->newVirtualPadId();
        input->queuePadConnected(id, name);
        step();
        return id;
    }
    void padButton(int id, int button) {
        input->queuePadButton(id, button, true);
        step();
        input->queuePadButton(id, button, false);
        step();
    }
    void padAxis(int id, int axis, float value) {
        input->queuePadAxis(id, axis, value);
        step();
        input->queuePadAxis(id, axis, 0.f);
        step();
    }
    /// A left click in the middle of an object's rectangle.
    void click(const std::string& name) {
        const glm::vec2 at = shownCentre(*object(name));
        input->queueMouseButton(0, true, at);
        step();
        input->queueMouseButton(0, false, at);
        step();
    }

    /// An object of the page's scene by name or path, shown or not.
    Object* object(const std::string& name) const {
        Scene& scene = const_cast<Engine&>(world.engine).scenes().active();
        if (Object* o = scene.find(name)) return o;
        for (Object* root : scene.roots()) {
            if (root->name() + "/" == name.substr(0, root->name().size() + 1))
                if (Object* o = root->findChild(name.substr(root->name().size() + 1))) return o;
            if (Object* o = findBelow(*root, name)) return o;
        }
        return nullptr;
    }
    static Object* findBelow(Object& o, const std::string& name) {
        for (Transform* child : o.transform().children()) {
            if (child->object().name() == name) return &child->object();
            if (Object* found = findBelow(child->object(), name)) return found;
        }
        return nullptr;
    }
    void select(const std::string& name) { events->setSelected(object(name)); }
    std::string selectedName() const { return events->selected() ? events->selected()->name() : ""; }
    /// What a button's "txt" label shows.
    std::string label(const std::string& button) const {
        return object(button)->findChild("txt")->getComponent<Text>()->text;
    }
    /// A player's message line.
    std::string info(int player) const {
        return setup->ListOfVisualizationObjects[static_cast<std::size_t>(player - 1)].Info->text;
    }
    std::string stored(int player, bool pad, int slot) const {
        return prefs->getString(PrefKeys::BindingBySlot(player, pad, slot), "");
    }
    /// Switches a player's view through the page's own device button (keyboard Return).
    void toggleDevice(int player) {
        select("Btn_Choose_Controller_J" + std::to_string(player));
        tap(Key::Return);
    }

    TestWorld world;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
    ControlsPage* page = nullptr;
    SetupInputs* setup = nullptr;
    EventSystem* events = nullptr;
};

} // namespace velox::test
