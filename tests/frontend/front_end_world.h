#pragma once

// A fresh engine with the game's classes, the game's content, scripted input, an
// in-memory preference store and an application whose link opener only records: the
// fixture of the front end's tests.

#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/services/application.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <memory>
#include <string>
#include <vector>

namespace velox::test {

struct FrontEndWorld {
    FrontEndWorld() {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        input = &world.engine.setService(std::make_unique<Input>(world.engine));
        app = &world.engine.setService(std::make_unique<Application>(world.engine, nullptr));
        app->setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    }

    Scene& scene() { return world.scene(); }
    /// An interface object (with its rectangle) under `parent`.
    Object& widget(const std::string& name, Object* parent = nullptr) {
        Object& o = world.create(name, parent ? &parent->transform() : nullptr);
        o.addComponent<RectTransform>();
        return o;
    }
    Text& textWidget(const std::string& name, const std::string& text = "") {
        Text& t = widget(name).addComponent<Text>();
        t.text = text;
        return t;
    }
    Image& imageWidget(const std::string& name, Object* parent = nullptr) { return widget(name, parent).addComponent<Image>(); }
    static std::shared_ptr<const Picture> picture(const std::string& image, glm::vec2 size = {64, 32}) {
        auto p = std::make_shared<Picture>();
        p->image = image;
        p->size = size;
        return p;
    }

    /// Key down in one frame, up in the next.
    void press(const std::vector<KeyCode>& keys) {
        for (KeyCode k : keys) input->queueKey(k, true);
        world.stepFrames(1);
        for (KeyCode k : keys) input->queueKey(k, false);
        world.stepFrames(1);
    }
    void press(KeyCode key) { press(std::vector<KeyCode>{key}); }

    TestWorld world;
    PreferenceStore* prefs = nullptr;
    Input* input = nullptr;
    Application* app = nullptr;
    std::vector<std::vector<std::string>> launched;
};

} // namespace velox::test
