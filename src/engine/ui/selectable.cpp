/*
 * Holds what the widgets share: usability, the tint for the current state, and joining or leaving
 * the UI system's list of selectables. The tint starts from `isInteractable`, which climbs the
 * canvas groups, and then reads the hover, press and selection state that the event code changes
 * from outside.
 */
#include "engine/ui/selectable.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace velox {

void Selectable::describeSelectable(Describe& d) {
    d.field("interactable", &Selectable::interactable);
    d.field("targetGraphic", &Selectable::targetGraphic);
    d.field("normalColour", &Selectable::normalColour);
    d.field("highlightedColour", &Selectable::highlightedColour);
    d.field("pressedColour", &Selectable::pressedColour);
    d.field("selectedColour", &Selectable::selectedColour);
    d.field("disabledColour", &Selectable::disabledColour);
    d.field("focusScale", &Selectable::focusScale).range(0.5, 2);
    d.field("focusOutlineColour", &Selectable::focusOutlineColour);
    d.field("focusOutlineWidth", &Selectable::focusOutlineWidth).range(0, 100);
    d.field("navigation", &Selectable::navigation);
    d.field("selectOnUp", &Selectable::selectOnUp);
    d.field("selectOnDown", &Selectable::selectOnDown);
    d.field("selectOnLeft", &Selectable::selectOnLeft);
    d.field("selectOnRight", &Selectable::selectOnRight);
}

bool Selectable::isInteractable() const {
    if (!interactable || !isLive()) return false;
    // The climb starts at the widget's own object, so a group placed there counts too. A disabled
    // group is passed over, and `ignoreParentGroups` ends the climb only after that group's own
    // switch has been checked.
    for (const Transform* t = &object().transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->object().getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

// The order is the priority: a widget both selected and pressed shows `pressedColour`.
glm::vec4 Selectable::stateTint() const {
    if (!isInteractable()) return disabledColour;
    if (isPressed()) return pressedColour;
    if (isSelected()) return selectedColour;
    if (isHighlighted()) return highlightedColour;
    return normalColour;
}

void Selectable::forgetObject(Object& o) {
    if (targetGraphic && &targetGraphic->object() == &o) targetGraphic = nullptr;
    for (Object** ref : {&selectOnUp, &selectOnDown, &selectOnLeft, &selectOnRight})
        if (*ref == &o) *ref = nullptr;
}

void Selectable::onEnterWorld() { scene()->system<UiSystem>().addSelectable(*this); }

void Selectable::onLeaveWorld() {
    // The counts are cleared so that the widget does not come back looking hovered or pressed by
    // pointers from before.
    m_hoverCount = 0;
    m_pressCount = 0;
    if (UiSystem* ui = scene() ? scene()->findSystem<UiSystem>() : nullptr) ui->removeSelectable(*this);
}

} // namespace velox
