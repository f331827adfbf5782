#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace velox {

/// The rectangle of an interface object inside its parent's rectangle, in canvas units
/// (the 1920×1080 reference canvas; x right, y up, origin bottom left of the parent).
/// Anchors are fractions of the parent's rectangle; the pivot is a fraction of this one.
/// With both anchors at one point, `sizeDelta` is the size and `anchoredPosition` the
/// pivot's offset from that point. The object's Transform scale scales the rectangle
/// (and its children) about the pivot. A rectangle whose parent object has none is a
/// canvas: it always covers the whole window.
class RectTransform : public Component {
    VELOX_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    /// Size of the rectangle in canvas units, from the last layout.
    glm::vec2 size() const { return m_localMax - m_localMin; }
    /// Makes the rectangle this size (canvas units) inside its parent as last laid out.
    void setSize(glm::vec2 size);

    /// Where the rectangle was on screen at the last layout (window pixels, origin top left).
    glm::vec2 screenMin() const { return m_screenMin; }
    glm::vec2 screenMax() const { return m_screenMax; }
    glm::vec2 screenCenter() const { return (m_screenMin + m_screenMax) * 0.5f; }
    bool containsScreenPoint(glm::vec2 p) const {
        return p.x >= m_screenMin.x && p.x <= m_screenMax.x && p.y >= m_screenMin.y && p.y <= m_screenMax.y;
    }
    /// Pixels per canvas unit at the last layout (canvas scale times Transform scales).
    float pixelScale() const { return m_pixelScale; }

    /// A canvas point of this rectangle's space → window pixels (last layout).
    glm::vec2 toScreen(glm::vec2 local) const { return m_origin + local * m_scale; }
    /// Window pixels → a fraction of this rectangle (0..1 inside it).
    glm::vec2 screenToNormalized(glm::vec2 screen) const;

    // ---- used by the layout ----------------------------------------------------------
    /// Lays this rectangle out inside its parent's (`parentMin..parentMax` in the parent's
    /// space, mapped to screen by `parentOrigin + p * parentScale`). `grow` scales it about
    /// its pivot on top of its Transform scale (a focused widget's).
    void layoutIn(glm::vec2 parentMin, glm::vec2 parentMax, glm::vec2 parentOrigin, glm::vec2 parentScale, float grow = 1);
    /// Lays a canvas out over the whole window: `canvasSize` units, `scale` pixels per unit.
    void layoutAsCanvas(glm::vec2 canvasSize, float scale, float windowHeight);
    glm::vec2 localMin() const { return m_localMin; }
    glm::vec2 localMax() const { return m_localMax; }
    glm::vec2 origin() const { return m_origin; }
    glm::vec2 scale() const { return m_scale; }
    unsigned long long order() const { return m_order; }

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;
    void onDestroying() override;

private:
    friend class UiSystem;
    glm::vec2 m_localMin{0.f}, m_localMax{0.f};
    glm::vec2 m_parentSize{0.f};
    glm::vec2 m_origin{0.f}, m_scale{1.f, -1.f};
    glm::vec2 m_screenMin{0.f}, m_screenMax{0.f};
    float m_pixelScale = 1;
    unsigned long long m_order = 0;
};

} // namespace velox
