#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <string>

namespace velox {

class Describe;
class Graphic;
class Object;

enum class MoveDirection { None, Left, Right, Up, Down };

/// Base of the widgets the event system can select, navigate to and press (Button,
/// Toggle, Slider). Its state (normal, highlighted under a pointer, pressed, selected,
/// disabled) tints `targetGraphic`. While it has the focus (selected, or under a
/// pointer) it can also grow about its pivot by `focusScale`, children and all, and draw
/// an outline `focusOutlineWidth` canvas units wide around `targetGraphic`, so that a
/// pad or keyboard player sees at a glance where they are. `navigation` is "Automatic" (the nearest widget in
/// the direction), "Explicit" (the `selectOn…` objects) or "None".
class Selectable : public Component {
public:
    static constexpr const char* kTypeName = "Selectable";

    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    glm::vec4 normalColour{1.f};
    glm::vec4 highlightedColour{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 pressedColour{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 selectedColour{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 disabledColour{0.78f, 0.78f, 0.78f, 0.5f};
    float focusScale = 1;
    glm::vec4 focusOutlineColour{0.f};
    float focusOutlineWidth = 0;
    std::string navigation = "Automatic";
    Object* selectOnUp = nullptr;
    Object* selectOnDown = nullptr;
    Object* selectOnLeft = nullptr;
    Object* selectOnRight = nullptr;

    /// Can be used now: its own switch, enabled, in the running world, and every canvas
    /// group above it lets it be used.
    bool isInteractable() const;
    bool isHighlighted() const { return m_hoverCount > 0; }
    bool isPressed() const { return m_pressCount > 0; }
    bool isSelected() const { return m_selected; }
    /// Usable and either selected or under a pointer: what the focus look shows.
    bool isFocused() const { return (isSelected() || isHighlighted()) && isInteractable(); }
    /// The tint of the current state.
    glm::vec4 stateTint() const;

    // ---- what the event system does to it (only while interactable) ------------------
    /// A pointer went down and up on it.
    virtual void handleClick() {}
    /// The submit input while it is selected.
    virtual void handleSubmit() {}
    /// A navigation move while it is selected; true when the widget used it itself.
    virtual bool handleMove(MoveDirection) { return false; }
    /// A pointer went down on it / moved while held down on it (window pixels).
    virtual void handlePointerDown(glm::vec2) {}
    virtual void handleDrag(glm::vec2) {}
    /// An object is going away: drop references to it (and to its components).
    virtual void forgetObject(Object& o);

protected:
    static void describeSelectable(Describe& d);
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    friend class UiSystem;
    friend class EventSystem;
    int m_hoverCount = 0;
    int m_pressCount = 0;
    bool m_selected = false;
};

} // namespace velox
