/*
 * Builds small interfaces and checks where their rectangles land in the window, what goes into the
 * draw list and which object a point hits. Sizes and positions are set in canvas units with y
 * counting upward, while results are read in window pixels with y counting downward from the top
 * left. Fields are set first, then the world is laid out or stepped by a frame, and only then are
 * the results read. The colour tag parser is tested directly, without a world.
 */
#include "engine/ui/picture.h"
#include "engine/ui/rich_text.h"
#include "ui_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// min is the top left corner and max the bottom right. The tolerance is a thousandth of a pixel,
// and the object's name is printed so that a failure among several rectangles can be told apart.
void expectRect(const RectTransform& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.screenMin().x, min.x, 1e-3) << r.object().name();
    EXPECT_NEAR(r.screenMin().y, min.y, 1e-3) << r.object().name();
    EXPECT_NEAR(r.screenMax().x, max.x, 1e-3) << r.object().name();
    EXPECT_NEAR(r.screenMax().y, max.y, 1e-3) << r.object().name();
}

TEST(UiLayout, AnchorsPivotPositionAndSize) {
    UiWorld w;
    Object& c = w.canvas();
    // Adds a rectangle below the given parent, or below the canvas when there is none. Nothing is
    // laid out yet, so one layout() after the last add() serves them all.
    auto add = [&](const char* name, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size,
                   Object* parent = nullptr) -> RectTransform& {
        Object& o = w.create(name, &(parent ? *parent : c).transform());
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.pivot = pivot;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return r;
    };
    // Half the size lies on each side of the window's centre: 960 ± 100 and 540 ± 50.
    auto& centred = add("Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // Anchored at the bottom left with y upward: the lower edge is at 1080 - 20 = 1060 and the
    // upper one 50 higher, at 1010.
    auto& corner = add("Corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    // With anchors at opposite corners sizeDelta is added to the parent's size: 1920 - 40 = 1880
    // and 1080 - 20 = 1060, leaving margins of 20 and 10.
    auto& stretched = add("Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20});
    auto& topRight = add("TopRight", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50});
    // A zero sizeDelta fills the anchored part exactly, here the left half of Centred, from x =
    // 860 to 960.
    auto& inner = add("Inner", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, &centred.object());
    w.ui().layout();
    expectRect(centred, {860, 490}, {1060, 590});
    expectRect(corner, {10, 1010}, {110, 1060});
    expectRect(stretched, {20, 10}, {1900, 1070});
    expectRect(topRight, {1865, 5}, {1915, 55});
    expectRect(inner, {860, 490}, {960, 590});
    EXPECT_EQ(centred.size(), glm::vec2(200, 100));
    EXPECT_EQ(stretched.size(), glm::vec2(1880, 1060));
}

TEST(UiLayout, ScaleActsAboutThePivotAndCarriesToChildren) {
    UiWorld w;
    Object& c = w.canvas();
    Object& panel = w.box(c, "Panel", {100, 100}, {200, 100}); // pivot top left
    // The pivot corner stays at (100, 100) while the size becomes 400 by 300. The child's offset
    // is scaled as well as its size: it starts at 100 + 10 × 2 = 120 and 100 + 10 × 3 = 130 and
    // measures 40 by 60.
    panel.transform().setLocalScale({2, 3, 1});
    Object& child = w.box(panel, "Child", {10, 10}, {20, 20});
    w.ui().layout();
    expectRect(*panel.getComponent<RectTransform>(), {100, 100}, {500, 400});
    expectRect(*child.getComponent<RectTransform>(), {120, 130}, {160, 190});
    EXPECT_FLOAT_EQ(child.getComponent<RectTransform>()->pixelScale(), 3.f);
}

TEST(UiLayout, TheReferenceCanvasScalesToTheWindow) {
    struct Case {
        glm::ivec2 screen;
        float scale;
    };
    // The scale is the geometric mean of the width and height ratios to 1920 by 1080. The ratios
    // agree for the first three windows; 1280 by 1024 gives √(0.667 × 0.948) ≈ 0.795.
    const Case cases[] = {{{1920, 1080}, 1.f}, {{960, 540}, 0.5f}, {{3840, 2160}, 2.f},
                          {{1280, 1024}, std::sqrt((1280.f / 1920.f) * (1024.f / 1080.f))}};
    for (const Case& k : cases) {
        UiWorld w;
        w.engine.setScreenSize(k.screen);
        Object& c = w.canvas();
        Object& o = w.create("Centred", &c.transform());
        auto& r = o.addComponent<RectTransform>();
        // Anchors, pivot and position keep their defaults, and the expected rectangle around the
        // window's middle depends on those being centred.
        r.sizeDelta = {200, 100};
        Object& corner = w.box(c, "Corner", {0, 0}, {100, 100});
        w.ui().layout();
        EXPECT_FLOAT_EQ(w.ui().canvasScale(), k.scale);
        const glm::vec2 mid = glm::vec2(k.screen) * 0.5f;
        expectRect(r, mid - glm::vec2(100, 50) * k.scale, mid + glm::vec2(100, 50) * k.scale);
        expectRect(*corner.getComponent<RectTransform>(), {0, 0}, glm::vec2(100, 100) * k.scale);
        // The canvas itself fills the window even when the proportions differ from the reference.
        expectRect(*c.getComponent<RectTransform>(), {0, 0}, glm::vec2(k.screen));
    }
}

TEST(UiLayout, DrawListHoldsPicturesAndTextsInWindowPixels) {
    UiWorld w;
    w.engine.setScreenSize({960, 540});
    Object& c = w.canvas();
    Object& bg = w.box(c, "Background", {0, 0}, {10, 10});
    auto& img = bg.addComponent<Image>();
    auto pic = std::make_shared<Picture>();
    pic->image = "pictures/track.png";
    pic->size = {512, 256};
    img.setPicture(pic);
    // Takes the size from the picture, replacing the box's 10 by 10, so the picture has to be set
    // first.
    img.setNativeSize();
    img.colour = {1, 0, 0, 1};
    Object& label = w.box(c, "Label", {100, 100}, {400, 60});
    auto& t = label.addComponent<Text>();
    t.text = "Lap <color=#FF0000FF>2</color>/3";
    t.fontSize = 40;
    t.alignment = "MiddleCenter";
    t.bold = true;
    w.stepFrames(1);
    const UiDrawList& list = w.ui().drawList();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_FALSE(list.items[0].isText);
    EXPECT_EQ(list.items[0].rect.image, "pictures/track.png");
    EXPECT_EQ(list.items[0].rect.max - list.items[0].rect.min, glm::vec2(256, 128)) << "512×256 at half scale";
    EXPECT_EQ(list.items[0].rect.colour, glm::vec4(1, 0, 0, 1));
    ASSERT_TRUE(list.items[1].isText);
    // The draw list keeps the colour tags for the renderer, while plainText() drops them. Font
    // size and position are already halved: 40 to 20, and (100, 100) to (50, 50).
    EXPECT_EQ(list.items[1].text.text, t.text);
    EXPECT_FLOAT_EQ(list.items[1].text.fontSize, 20.f);
    EXPECT_EQ(list.items[1].text.align, TextAlign::MiddleCenter);
    EXPECT_TRUE(list.items[1].text.bold);
    EXPECT_EQ(list.items[1].text.min, glm::vec2(50, 50));
    EXPECT_EQ(t.plainText(), "Lap 2/3");

    UiDrawList all;
    UiSystem::drawAll(w.engine, all);
    EXPECT_EQ(all.items.size(), 2u);

    label.setActive(false);
    w.stepFrames(1);
    EXPECT_EQ(w.ui().drawList().items.size(), 1u) << "inactive objects draw nothing";
}

// The focus look: a widget with the focus (selected, or under the mouse) grows about its
// pivot with its caption and wears an outline between its face and its caption; one that
// cannot be used shows neither, even while selected.
TEST(UiLayout, AFocusedWidgetGrowsAndWearsItsOutline) {
    struct Case {
        const char* name;
        bool select, hover, usable, focused;
    };
    const Case cases[] = {
        {"idle", false, false, true, false},
        {"selected", true, false, true, true},
        {"under the mouse", false, true, true, true},
        {"selected but switched off", true, false, false, false},
    };
    const glm::vec4 amber(1, 0.5f, 0, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        UiWorld w;
        EventSystem& es = w.eventSystem();
        Object& c = w.canvas();
        Button& b = w.button(c, "Play", {100, 100}, {200, 80});
        auto& rt = *b.object().getComponent<RectTransform>();
        rt.pivot = {0.5f, 0.5f};
        // The button covers (100, 100) to (300, 180), so its centre is (200, 140); y is negative
        // because it counts upward from the top. With the pivot there, growth spreads evenly to
        // all sides.
        rt.anchoredPosition = {200, -140}; // the same rectangle about its centre
        b.focusScale = 1.1f;
        b.focusOutlineColour = amber;
        b.focusOutlineWidth = 6;
        b.interactable = k.usable;
        Object& caption = w.box(b.object(), "Label", {0, 0}, {200, 80});
        caption.addComponent<Text>().text = "PLAY";
        if (k.select) es.setSelected(&b.object());
        if (k.hover) w.input.queueMouseMove({150, 120});
        w.stepFrames(1);
        const UiDrawList& list = w.ui().drawList();
        const float grow = k.focused ? 1.1f : 1.f;
        // With focus the half size becomes 110 by 44, so the face runs from (90, 96) to (310,
        // 184).
        expectRect(rt, glm::vec2(200, 140) - glm::vec2(100, 40) * grow, glm::vec2(200, 140) + glm::vec2(100, 40) * grow);
        ASSERT_FALSE(list.items.empty());
        ASSERT_TRUE(list.items.back().isText);
        EXPECT_FLOAT_EQ(list.items.back().text.fontSize, 14 * grow) << "the caption grows with its button";
        std::vector<UiDrawList::Rect> frame;
        // The first item is the face and the last the caption, so what lies between is the
        // outline: four rectangles, or none without focus.
        for (std::size_t i = 1; i + 1 < list.items.size(); ++i) frame.push_back(list.items[i].rect);
        ASSERT_EQ(frame.size(), k.focused ? 4u : 0u) << "the outline sits between the face and the caption";
        // The bounds start inside out, so the first rectangle replaces them.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const UiDrawList::Rect& r : frame) {
            EXPECT_EQ(r.colour, amber);
            lo = glm::min(lo, r.min);
            hi = glm::max(hi, r.max);
        }
        if (k.focused) {
            // The outline's width grows too, to 6.6 pixels. Its outer bounds, (83.4, 89.4) to
            // (316.6, 190.6), drawn in by that much must give the face again.
            expectRect(rt, lo + 6.f * grow, hi - 6.f * grow); // just outside the face, all round
        }
    }
}

TEST(UiLayout, UnknownAlignmentIsReported) {
    UiWorld w;
    Object& c = w.canvas();
    Object& label = w.create("Label", &c.transform());
    // The label is inactive while it is put together, so the text wakes up with its alignment
    // already set and reports it then.
    label.setActive(false);
    label.addComponent<RectTransform>();
    label.addComponent<Text>().alignment = "Centre";
    label.setActive(true);
    EXPECT_TRUE(w.logged("unknown alignment 'Centre'"));
}

TEST(UiLayout, ColourTags) {
    const glm::vec4 white{1.f};
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, glm::vec4>> runs;
    };
    const glm::vec4 red{1, 0, 0, 1}, halfGreen{0, 1, 0, 128 / 255.f}, blue{0, 0, 1, 1};
    const Case cases[] = {
        {"plain", {{"plain", white}}},
        {"a<color=#FF0000FF>b</color>c", {{"a", white}, {"b", red}, {"c", white}}},
        {"<color=#00FF0080>x<color=#0000FF>y</color>z</color>", {{"x", halfGreen}, {"y", blue}, {"z", halfGreen}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", white}}},
        {"<color=red>x", {{"x", red}}},
        {"x</color>", {{"x</color>", white}}},
        {"<color=#FF0000FF>open", {{"open", red}}},
    };
    for (const Case& c : cases) {
        const auto runs = parseColourTags(c.text, white);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].colour, c.runs[i].second) << c.text;
        }
    }
    // The second tag has six digits and no alpha, which is accepted as well.
    EXPECT_EQ(stripColourTags("<color=#FFFFFFFF>1</color>:<color=#000000>02</color>"), "1:02");
}

TEST(UiLayout, CanvasGroupOpacityMultipliesDownTheHierarchy) {
    UiWorld w;
    Object& c = w.canvas();
    Object& page = w.box(c, "Page", {0, 0}, {1920, 1080});
    auto& group = page.addComponent<CanvasGroup>();
    group.alpha = 0.5f;
    Object& panel = w.box(page, "Panel", {0, 0}, {100, 100});
    panel.addComponent<CanvasGroup>().alpha = 0.5f;
    auto& img = panel.addComponent<Image>();
    // Both groups and the image's own alpha multiply: 0.5 × 0.5 × 0.8 = 0.2.
    img.colour = {1, 1, 1, 0.8f};
    Object& own = w.box(page, "Own", {200, 0}, {100, 100});
    auto& ownGroup = own.addComponent<CanvasGroup>();
    ownGroup.ignoreParentGroups = true;
    own.addComponent<Image>();
    w.stepFrames(1);
    ASSERT_EQ(w.ui().drawList().items.size(), 2u);
    EXPECT_FLOAT_EQ(w.ui().drawList().items[0].rect.colour.a, 0.2f);
    EXPECT_FLOAT_EQ(w.ui().drawList().items[1].rect.colour.a, 1.f) << "starts afresh";
    // At zero opacity the panel's image is left out of the list altogether instead of being added
    // as transparent.
    group.alpha = 0;
    w.stepFrames(1);
    EXPECT_EQ(w.ui().drawList().items.size(), 1u) << "only the group that ignores its parents shows";
}

TEST(UiLayout, HitsFollowDrawingOrder) {
    UiWorld w;
    Object& back = w.canvas("Back");
    // Back is created first but sorts above Front, so the hit at (50, 50) shows that sort order
    // outweighs creation order.
    back.addComponent<Canvas>().sortOrder = 5;
    w.button(back, "OnTop", {0, 0}, {100, 100});
    Object& front = w.canvas("Front");
    w.button(front, "Under", {0, 0}, {100, 100});
    w.button(front, "Early", {300, 0}, {100, 100});
    // Early and Late overlap from x = 350 to 400. Within one canvas the later sibling is on top,
    // so 375 hits Late, while 320 lies on Early alone.
    w.button(front, "Late", {350, 0}, {100, 100});
    Object& label = w.box(front, "Label", {600, 0}, {100, 100});
    label.addComponent<Text>().text = "not a target";
    w.ui().layout();
    EXPECT_EQ(w.ui().hitTest({50, 50})->name(), "OnTop") << "the higher sort order is drawn last";
    EXPECT_EQ(w.ui().hitTest({375, 50})->name(), "Late");
    EXPECT_EQ(w.ui().hitTest({320, 50})->name(), "Early");
    EXPECT_EQ(w.ui().hitTest({650, 50}), nullptr) << "texts take no hits unless asked to";
    EXPECT_EQ(w.ui().hitTest({1000, 1000}), nullptr);
}

} // namespace
} // namespace velox::test
