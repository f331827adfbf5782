/*
 * Computes where a rectangle lies, both in canvas units and in window pixels. A canvas starts the
 * chain with layoutAsCanvas; layoutIn then places a child from its parent's finished bounds,
 * origin and scale, so parents have to be laid out before their children. Size and screen queries,
 * and setSize, work from the results of the last layout.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace velox {

void RectTransform::describe(Describe& d) {
    d.field("anchorMin", &RectTransform::anchorMin);
    d.field("anchorMax", &RectTransform::anchorMax);
    d.field("pivot", &RectTransform::pivot);
    d.field("anchoredPosition", &RectTransform::anchoredPosition);
    d.field("sizeDelta", &RectTransform::sizeDelta);
}

// Inverts the size formula in layoutIn: with anchors spanning a parent 200 units wide, a width of
// 150 stores -50.
void RectTransform::setSize(glm::vec2 size) { sizeDelta = size - (anchorMax - anchorMin) * m_parentSize; }

glm::vec2 RectTransform::screenToNormalized(glm::vec2 screen) const {
    const glm::vec2 local = (screen - m_origin) / m_scale;
    const glm::vec2 s = size();
    return {s.x != 0 ? (local.x - m_localMin.x) / s.x : 0.f, s.y != 0 ? (local.y - m_localMin.y) / s.y : 0.f};
}

void RectTransform::layoutIn(glm::vec2 parentMin, glm::vec2 parentMax, glm::vec2 parentOrigin, glm::vec2 parentScale, float grow) {
    const glm::vec2 parentSize = parentMax - parentMin;
    m_parentSize = parentSize;
    const glm::vec2 aMin = parentMin + anchorMin * parentSize;
    const glm::vec2 aMax = parentMin + anchorMax * parentSize;
    const glm::vec2 sz = (aMax - aMin) + sizeDelta;
    // Centre anchors and pivot in a 1920×1080 parent starting at 0, with offset (10, 0) and size
    // 100×100, put the pivot at (970, 540) and the minimum corner at (920, 490).
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    m_localMin = pivotPos - pivot * sz;
    m_localMax = m_localMin + sz;
    // Scaling about the pivot: screen(p) = parent(pivot + (p - pivot) * s).
    const glm::vec3 ls = transform().localScale();
    const glm::vec2 s = glm::vec2(ls.x, ls.y) * grow;
    m_scale = parentScale * s;
    // Chosen so that the pivot lands on the same pixel whatever the scale. With a parent origin of
    // 0, a parent scale of 1 and a doubling, pivot 970 gives origin -970: 970 stays at 970, while
    // 1020 moves to 1070.
    m_origin = parentOrigin + pivotPos * parentScale - pivotPos * m_scale;
    const glm::vec2 a = toScreen(m_localMin), b = toScreen(m_localMax);
    // The y scale is normally negative, so the local minimum is not the top left corner on screen
    // and the corners need sorting.
    m_screenMin = glm::min(a, b);
    m_screenMax = glm::max(a, b);
    m_pixelScale = std::fabs(m_scale.y);
}

void RectTransform::layoutAsCanvas(glm::vec2 canvasSize, float scale, float windowHeight) {
    m_parentSize = canvasSize;
    m_localMin = {0.f, 0.f};
    m_localMax = canvasSize;
    // The negative y scale and the origin at the window's bottom turn upward canvas units into
    // downward pixels; children inherit the flip through parentScale.
    m_scale = {scale, -scale};
    m_origin = {0.f, windowHeight};
    m_screenMin = {0.f, 0.f};
    m_screenMax = {canvasSize.x * scale, windowHeight};
    m_pixelScale = scale;
}

void RectTransform::onEnterWorld() { scene()->system<UiSystem>().addRect(*this); }

void RectTransform::onLeaveWorld() {
    if (UiSystem* ui = scene() ? scene()->findSystem<UiSystem>() : nullptr) ui->removeRect(*this);
}

void RectTransform::onDestroying() {
    if (UiSystem* ui = scene() ? scene()->findSystem<UiSystem>() : nullptr) ui->forget(object());
}

} // namespace velox
