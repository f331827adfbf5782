/*
 * Draws an ellipse as a fan of triangles around the rectangle's centre, with a strip of triangles
 * around that for the ring. Radii and ring width are in window pixels from the rectangle's last
 * layout. Fill and ring use the same corner points where they meet, so no gap opens between them.
 */
#include "engine/ui/disc.h"

#include "engine/data/describe.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velox {

void Disc::describe(Describe& d) {
    describeGraphic(d);
    d.field("outlineColour", &Disc::outlineColour);
    d.field("outlineWidth", &Disc::outlineWidth).range(0, 1000);
}

void Disc::draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const {
    const glm::vec2 centre = rect.screenCenter();
    const glm::vec2 radius = (rect.screenMax() - rect.screenMin()) * 0.5f;
    if (radius.x <= 0 || radius.y <= 0) return;
    // Edges about three pixels long on screen, never fewer than a dozen.
    const int edges = std::clamp(static_cast<int>(std::max(radius.x, radius.y) * 2.f), 12, 128);
    auto corner = [&](int k, float scale) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(edges);
        return centre + glm::vec2(std::cos(a), std::sin(a)) * radius * scale;
    };
    const float minRadius = std::min(radius.x, radius.y);
    // The clamp keeps the fill's share between 0 and 1. That share applies to both axes, so the
    // ring has its exact width only along the shorter one: radii 40 and 20 with a 4 pixel ring
    // give 0.8, which leaves 4 pixels there and 8 along the longer axis.
    const float ring = std::clamp(outlineWidth * rect.pixelScale(), 0.f, minRadius);
    const float inner = 1.f - ring / minRadius; // the fill's share of the radius

    UiDrawList::Shape fill;
    fill.colour = colour * tint;
    UiDrawList::Shape outline;
    outline.colour = outlineColour * tint;
    for (int k = 0; k < edges; ++k) {
        const glm::vec2 a = corner(k, inner), b = corner(k + 1, inner);
        if (inner > 0) fill.triangles.insert(fill.triangles.end(), {centre, a, b});
        if (ring > 0) {
            const glm::vec2 c = corner(k, 1.f), d = corner(k + 1, 1.f);
            outline.triangles.insert(outline.triangles.end(), {a, c, d, a, d, b});
        }
    }
    out.shape(std::move(outline));
    out.shape(std::move(fill));
}

} // namespace velox
