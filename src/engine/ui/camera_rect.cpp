#include "engine/ui/camera_rect.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace velox {

void CameraRect::describe(Describe& d) { d.field("camera", &CameraRect::m_camera); }

void CameraRect::apply() {
    RectTransform* rt = object().getComponent<RectTransform>();
    if (!m_camera || !rt) return;
    // Both are fractions of the window from its bottom left corner.
    const glm::vec4 area = m_camera->rect();
    rt->anchorMin = {area.x, area.y};
    rt->anchorMax = {area.x + area.z, area.y + area.w};
    rt->anchoredPosition = glm::vec2(0.f);
    rt->sizeDelta = glm::vec2(0.f);
}

} // namespace velox
