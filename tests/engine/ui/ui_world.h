#pragma once

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/test_world.h"

namespace velox::test {

/// A world with input and helpers that build interface objects in window pixels of the
/// default 1920×1080 screen (one canvas unit per pixel there).
struct UiWorld : TestWorld {
    Input& input = engine.setService(std::make_unique<Input>(engine));

    Object& canvas(const std::string& name = "Canvas") {
        Object& o = create(name);
        o.addComponent<RectTransform>();
        return o;
    }
    /// A rectangle by its top-left corner and size in reference pixels (y down).
    Object& box(Object& parent, const std::string& name, glm::vec2 topLeft, glm::vec2 size) {
        Object& o = create(name, &parent.transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.f, 1.f}; // top left of the parent
        rt.pivot = {0.f, 1.f};
        rt.anchoredPosition = {topLeft.x, -topLeft.y};
        rt.sizeDelta = size;
        return o;
    }
    Button& button(Object& parent, const std::string& name, glm::vec2 topLeft, glm::vec2 size = {200, 80}) {
        Object& o = box(parent, name, topLeft, size);
        auto& img = o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.targetGraphic = &img;
        return b;
    }
    EventSystem& eventSystem() {
        Object& o = create("EventSystem");
        o.addComponent<InputModule>();
        return o.addComponent<EventSystem>();
    }
    UiSystem& ui() { return scene().system<UiSystem>(); }

    /// A mouse click (down and up on one frame each) at a window position.
    void click(glm::vec2 at) {
        input.queueMouseButton(0, true, at);
        stepFrames(1);
        input.queueMouseButton(0, false, at);
        stepFrames(1);
    }
    void press(KeyCode key) {
        input.queueKey(key, true);
        stepFrames(1);
        input.queueKey(key, false);
        stepFrames(1);
    }
};

} // namespace velox::test
