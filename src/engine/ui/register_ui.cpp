/*
 * Registers the interface's component types and one asset type with the type registry, all in a
 * single function. `registerUiTypes` passes each concrete component through `addComponent`, while
 * `Picture` goes through `addAsset`. Base classes such as `Selectable` and `Graphic` are not
 * registered on their own; the widgets built on them are registered under their own types.
 */
#include "engine/data/builtin_types.h"
#include "engine/data/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/disc.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_module.h"
#include "engine/ui/picture.h"
#include "engine/ui/polyline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace velox {

void registerUiTypes(TypeRegistry& types) {
    types.addComponent<RectTransform>();
    types.addComponent<Canvas>();
    types.addComponent<CanvasGroup>();
    types.addComponent<Image>();
    types.addComponent<Text>();
    types.addComponent<Polyline>();
    types.addComponent<Disc>();
    types.addComponent<CameraRect>();
    types.addComponent<Button>();
    types.addComponent<Toggle>();
    types.addComponent<Slider>();
    types.addComponent<EventTrigger>();
    types.addComponent<EventSystem>();
    types.addComponent<InputModule>();
    types.addAsset<Picture>();
}

} // namespace velox
