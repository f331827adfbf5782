// The interface's drawn shapes (lines through points, discs) and rectangles that follow a
// camera's screen area: what they put into the draw list, in window pixels.
#include "engine/render/camera.h"
#include "engine/ui/camera_rect.h"
#include "engine/ui/disc.h"
#include "engine/ui/polyline.h"
#include "ui_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velox::test {
namespace {

struct Coverage {
    // The bounds start inside out, so the first point replaces them; with no shapes they stay that
    // way and mean nothing.
    glm::vec2 min{1e9f}, max{-1e9f};
    float area = 0;
    int shapes = 0;
};

/// Bounds and summed area of the shapes in a draw list.
Coverage coverage(const UiDrawList& list) {
    Coverage c;
    for (const UiDrawList::Item& item : list.items) {
        if (!item.isShape) continue;
        ++c.shapes;
        const auto& t = item.shape.triangles;
        // Three points in a row make a triangle. Half the absolute cross product is its area,
        // whichever way it winds. Overlapping triangles are counted twice, so a strip that
        // overlaps itself at its corners shows up as too large an area.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::vec2 a = t[i + 1] - t[i], b = t[i + 2] - t[i];
            c.area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
        }
        for (const glm::vec2& p : t) {
            c.min = glm::min(c.min, p);
            c.max = glm::max(c.max, p);
        }
    }
    return c;
}

struct LineCase {
    const char* name;
    // y counts upward here: {0, 0} is the bottom left of the box, at (100, 200) in the window.
    std::vector<glm::vec2> points; // fractions of a 100×100 box whose top left is (100, 100)
    bool closed;
    float thickness;
    float scale; // the box's Transform scale: canvas units to pixels
    float area;
    glm::vec2 min, max;
};

TEST(UiPolyline, DrawsAStripOfItsThicknessThroughItsPoints) {
    // Ends are cut flat, so the straight line stays within x = 100 to 200, while corners reach
    // half a thickness outward, to 95 and 205. The closed square is a 110 square less a 90 one,
    // 4000; left open it has three sides of 1000 each. Points that repeat must not add area or
    // spoil the joins.
    const LineCase cases[] = {
        {"a straight line", {{0, 0.5f}, {1, 0.5f}}, false, 10, 1, 100 * 10, {100, 145}, {200, 155}},
        {"a closed square, mitred corners", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 10, 1, 110 * 110 - 90 * 90, {95, 95}, {205, 205}},
        {"the same square left open", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, 10, 1, 3 * 100 * 10, {100, 95}, {205, 205}},
        {"repeated points count once", {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {1, 0.5f}}, false, 10, 1, 1000, {100, 145}, {200, 155}},
        {"a closing point equal to the first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true, 10, 1, 4000, {95, 95}, {205, 205}},
        {"thickness scales with the canvas", {{0, 0.5f}, {1, 0.5f}}, false, 10, 2, 200 * 20, {100, 190}, {300, 210}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld w;
        Object& box = w.box(w.canvas(), "Map", {100, 100}, {100, 100});
        // The box scales about its top left. At 2 it reaches from 100 to 300, so the line runs at
        // y = 200 and is 20 pixels thick, from 190 to 210.
        box.transform().setLocalScale({c.scale, c.scale, 1});
        auto& line = box.addComponent<Polyline>();
        line.setPoints(c.points);
        line.closed = c.closed;
        line.thickness = c.thickness;
        line.colour = {1, 0, 0, 1};
        // No frame is stepped first, so drawList() itself has to take in the fields just set.
        const Coverage got = coverage(w.ui().drawList());
        ASSERT_EQ(got.shapes, 1);
        EXPECT_NEAR(got.area, c.area, c.area * 1e-3f);
        EXPECT_NEAR(got.min.x, c.min.x, 1e-2f);
        EXPECT_NEAR(got.min.y, c.min.y, 1e-2f);
        EXPECT_NEAR(got.max.x, c.max.x, 1e-2f);
        EXPECT_NEAR(got.max.y, c.max.y, 1e-2f);
        EXPECT_EQ(w.ui().drawList().items[0].shape.colour, glm::vec4(1, 0, 0, 1));
    }
}

TEST(UiPolyline, ASharpCornerIsCutBackInsteadOfSpikingOut) {
    UiWorld w;
    Object& box = w.box(w.canvas(), "Map", {100, 100}, {100, 100});
    auto& line = box.addComponent<Polyline>();
    line.setPoints({{0, 1}, {0.5f, 0}, {1, 1}}); // a V of about 53° pointing down to (150, 200)
    line.thickness = 10;
    const Coverage got = coverage(w.ui().drawList());
    // A full mitre would reach 5 / sin(26.6°) ≈ 11.2 px below the tip.
    EXPECT_LE(got.max.y, 200 + 2 * 5 + 1e-3f);
    // A plain bevel would reach only 5 × sin(26.6°) ≈ 2.2 px below the tip. The corner must still
    // stand out further than half the thickness, but by no more than the whole of it.
    EXPECT_GT(got.max.y, 200 + 5);
}

TEST(UiPolyline, NothingIsDrawnWithoutTwoDistinctPointsOrWidth) {
    // A single point, two equal points and a zero thickness: each leaves no strip to draw, and no
    // empty shape may be added to the list either.
    for (auto [points, thickness] : {std::pair{std::vector<glm::vec2>{{0.5f, 0.5f}}, 10.f},
                                     std::pair{std::vector<glm::vec2>{{0.5f, 0.5f}, {0.5f, 0.5f}}, 10.f},
                                     std::pair{std::vector<glm::vec2>{{0, 0}, {1, 1}}, 0.f}}) {
        UiWorld w;
        auto& line = w.box(w.canvas(), "Map", {0, 0}, {100, 100}).addComponent<Polyline>();
        line.setPoints(points);
        line.thickness = thickness;
        EXPECT_EQ(coverage(w.ui().drawList()).shapes, 0) << points.size() << " points, thickness " << thickness;
    }
}

TEST(UiDisc, FillsACircleInItsRectangleWithAnOptionalRing) {
    constexpr float pi = std::numbers::pi_v<float>;
    UiWorld w;
    Object& dot = w.box(w.canvas(), "Dot", {100, 100}, {100, 100});
    auto& disc = dot.addComponent<Disc>();
    disc.colour = {0, 1, 0, 1};
    Coverage got = coverage(w.ui().drawList());
    ASSERT_EQ(got.shapes, 1);
    // The disc is made of triangles, so its area falls a little short of the true circle; one per
    // cent and half a pixel allow for that.
    EXPECT_NEAR(got.area, pi * 50 * 50, pi * 50 * 50 * 0.01f);
    EXPECT_NEAR(got.min.x, 100, 0.5f);
    EXPECT_NEAR(got.max.y, 200, 0.5f);

    // The ring is taken out of the disc's radius: it fills 50 down to 40, and the fill shrinks to
    // 40.
    disc.outlineWidth = 10;
    disc.outlineColour = {1, 1, 1, 1};
    const UiDrawList& list = w.ui().drawList();
    ASSERT_EQ(coverage(list).shapes, 2);
    // Ring and fill are copied into lists of their own so that coverage() can measure each area
    // apart from the other.
    UiDrawList ring, fill;
    ring.items = {list.items[0]};
    fill.items = {list.items[1]};
    EXPECT_EQ(list.items[0].shape.colour, glm::vec4(1, 1, 1, 1)) << "the ring under the fill";
    EXPECT_EQ(list.items[1].shape.colour, glm::vec4(0, 1, 0, 1));
    EXPECT_NEAR(coverage(ring).area, pi * (50 * 50 - 40 * 40), pi * 50 * 50 * 0.01f);
    EXPECT_NEAR(coverage(fill).area, pi * 40 * 40, pi * 40 * 40 * 0.01f);
    EXPECT_NEAR(coverage(list).max.x, 200, 0.5f) << "the ring stays inside the rectangle";

    // Not square: an ellipse touching all four sides.
    dot.getComponent<RectTransform>()->sizeDelta = {200, 50};
    disc.outlineWidth = 0;
    // Width and height follow the rectangle separately, so the bounds are 200 by 50 and not those
    // of a circle fitted to the shorter side.
    got = coverage(w.ui().drawList());
    EXPECT_NEAR(got.max.x - got.min.x, 200, 0.5f);
    EXPECT_NEAR(got.max.y - got.min.y, 50, 0.5f);
}

TEST(UiCameraRect, KeepsTheRectangleOverItsCamerasScreenArea) {
    UiWorld w;
    Object& cam = w.create("Camera");
    auto& camera = cam.addComponent<Camera>();
    // The rectangle is x, y, width and height as fractions of the window, with y from the bottom.
    // This is the right half: x = 960 to 1920 over the full height.
    camera.setRect({0.5f, 0.f, 0.5f, 1.f});
    Object& hud = w.create("HUD", &w.canvas().transform());
    auto& rt = hud.addComponent<RectTransform>();
    hud.addComponent<CameraRect>().setCamera(&camera);
    Object& corner = w.box(hud, "Corner", {10, 10}, {50, 50}); // top left of the view
    // The step lets the component pick up the camera's area, and the layout then places the
    // rectangle and its child. Corner lands at (970, 10), which shows that children follow the
    // view.
    w.stepFrames(1);
    w.ui().layout();
    EXPECT_EQ(rt.screenMin(), glm::vec2(960, 0));
    EXPECT_EQ(rt.screenMax(), glm::vec2(1920, 1080));
    EXPECT_EQ(corner.getComponent<RectTransform>()->screenMin(), glm::vec2(970, 10));

    // The camera is not handed over again: the component must notice the change by itself. Half
    // the height from the bottom up means y = 0 to 540 in window pixels.
    camera.setRect({0.f, 0.5f, 0.5f, 0.5f}); // the top left quarter, while running
    w.stepFrames(1);
    w.ui().layout();
    EXPECT_EQ(rt.screenMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt.screenMax(), glm::vec2(960, 540));
}

} // namespace
} // namespace velox::test
