/*
 * Registers the settings of canvas groups and canvases under their data names, with a group's
 * opacity declared to run from 0 to 1.
 */
#include "engine/ui/canvas_group.h"

#include "engine/data/describe.h"
#include "engine/ui/canvas.h"

namespace velox {

void CanvasGroup::describe(Describe& d) {
    d.field("alpha", &CanvasGroup::alpha).range(0, 1);
    d.field("interactable", &CanvasGroup::interactable);
    d.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    d.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void Canvas::describe(Describe& d) { d.field("sortOrder", &Canvas::sortOrder); }

} // namespace velox
