/*
 * Builds a thick line as a strip of triangles in window pixels. Points are first mapped to the
 * screen and stripped of repeats, then each gets one offset to the line's edge, and finally each
 * segment becomes two triangles. Neighbouring segments share the offset at their common point,
 * which joins them at corners.
 */
#include "engine/ui/polyline.h"

#include "engine/data/describe.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace velox {

namespace {

/// A mitre longer than this many half widths is cut back to it (about a 60° corner).
constexpr float kMitreLimit = 2.f;

glm::vec2 leftOf(glm::vec2 d) { return {-d.y, d.x}; }

} // namespace

void Polyline::describe(Describe& d) {
    describeGraphic(d);
    d.field("points", &Polyline::points);
    d.field("thickness", &Polyline::thickness).range(0, 1000);
    d.field("closed", &Polyline::closed);
}

void Polyline::draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const {
    const glm::vec2 min = rect.screenMin(), max = rect.screenMax();
    std::vector<glm::vec2> at; // window pixels, repeats dropped
    for (const glm::vec2& p : points) {
        // Points count y upwards but window pixels run downwards, hence the subtraction from
        // max.y: in a rectangle from (100, 50) to (300, 150), point (0.25, 0.25) lands on (150,
        // 125).
        const glm::vec2 s{min.x + p.x * (max.x - min.x), max.y - p.y * (max.y - min.y)};
        // Neighbours must stay apart, because normalising a zero-length segment gives no valid
        // direction.
        if (at.empty() || glm::distance(at.back(), s) > 1e-3f) at.push_back(s);
    }
    if (closed && at.size() > 2 && glm::distance(at.front(), at.back()) <= 1e-3f) at.pop_back();
    const float halfWidth = thickness * rect.pixelScale() * 0.5f;
    if (at.size() < 2 || halfWidth <= 0) return;

    const std::size_t n = at.size();
    // Two points cannot enclose anything, so a closed line of two is drawn as an open one.
    const bool loop = closed && n > 2;
    auto direction = [&](std::size_t from, std::size_t to) { return glm::normalize(at[to] - at[from]); };
    // The offset from each point to the line's left edge (the right edge mirrors it).
    std::vector<glm::vec2> offset(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasIn = loop || i > 0, hasOut = loop || i + 1 < n;
        const glm::vec2 in = hasIn ? leftOf(direction((i + n - 1) % n, i)) : glm::vec2(0);
        const glm::vec2 outN = hasOut ? leftOf(direction(i, (i + 1) % n)) : glm::vec2(0);
        if (!hasIn || !hasOut) {
            offset[i] = (hasIn ? in : outN) * halfWidth;
            continue;
        }
        const glm::vec2 sum = in + outN;
        if (glm::length(sum) < 1e-4f) { // the line turns straight back
            offset[i] = outN * halfWidth;
            continue;
        }
        const glm::vec2 mitre = glm::normalize(sum);
        // Dividing by the cosine of half the turn keeps both segments at full width. With a half
        // width of 2, a right-angle corner gives 2 / 0.707, about 2.83, while sharper corners stop
        // at 4.
        offset[i] = mitre * std::min(halfWidth / glm::dot(mitre, outN), halfWidth * kMitreLimit);
    }

    UiDrawList::Shape shape;
    shape.colour = colour * tint;
    const std::size_t segments = loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % n;
        const glm::vec2 a = at[i] + offset[i], b = at[i] - offset[i], c = at[j] + offset[j], d = at[j] - offset[j];
        shape.triangles.insert(shape.triangles.end(), {a, b, c, c, b, d});
    }
    out.shape(std::move(shape));
}

} // namespace velox
