// The menus' small behaviours: a widget growing in once, a picture swap on highlight and
// the frame-time read-out.
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "frontend/fps_display.h"
#include "frontend/select_a_sprite.h"
#include "frontend/simple_scale.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// Makes a picture that carries just an image name, which is all the swap tests compare.
std::shared_ptr<const Picture> picture(const std::string& image) {
    auto p = std::make_shared<Picture>();
    p->image = image;
    return p;
}

TEST(SimpleScale, LinearCurvesGrowTheWidgetOverHalfASecondThenStop) {
    TestWorld world;
    Object& button = world.create("Btn_Play");
    auto& rect = button.addComponent<RectTransform>();
    auto& scale = button.addComponent<SimpleScale>();
    scale.rectTransform = &rect;
    scale.curveX = Curve::line(0, 0, 1, 1);
    scale.curveY = Curve::line(0, 0, 1, 1);
    scale.startAnimation = true;
    // A quarter of a second at speed 2 brings the clock to 0.5, where a straight line from (0,0)
    // to (1,1) reads 0.5.
    world.runFor(0.25, 0.05);
    EXPECT_NEAR(button.transform().localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(button.transform().localScale().y, 0.5f, 1e-4f);
    // There are curves for x and y alone, so the depth scale has to stay at 1.
    EXPECT_FLOAT_EQ(button.transform().localScale().z, 1.f);
    EXPECT_TRUE(scale.startAnimation);
    world.runFor(0.25, 0.05);
    EXPECT_FLOAT_EQ(scale.tmpTime, 1.f);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.f);
    EXPECT_FALSE(scale.startAnimation) << "the animation ends at full size";
    // It runs once: the clock is never reset, and nothing moves it on.
    button.transform().setLocalScale(glm::vec3(3.f));
    world.runFor(0.5, 0.05);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 3.f);
    // The clock still stands at 1, so one frame writes the curves' end value of 1 over the 3 set
    // above, and the widget does not grow from nothing again.
    scale.startAnimation = true;
    world.stepFrames(1);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.f) << "restarted at the end, it shows the end";
}

TEST(SimpleScale, EmptyCurvesScaleToNothingAndALongFrameNeverOvershoots) {
    TestWorld world;
    Object& o = world.create("Logo");
    auto& scale = o.addComponent<SimpleScale>();
    scale.rectTransform = &o.addComponent<RectTransform>();
    // curveX is left without keys. curveY ends at 2, which shows that the final size is read from
    // the curve and is not fixed at 1.
    scale.curveY = Curve::line(0, 0, 1, 2);
    scale.startAnimation = true;
    world.stepFrames(1, 0.1); // the engine's longest frame: 0.2 of the clock at speed 2
    EXPECT_FLOAT_EQ(scale.tmpTime, 0.2f);
    // Six more frames would take the clock to 0.2 + 6 * 0.2 = 1.4, so reading exactly 1 shows that
    // it is held at the end.
    world.stepFrames(6, 0.1);
    EXPECT_FLOAT_EQ(scale.tmpTime, 1.f);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.f) << "an empty curve reads 0";
    EXPECT_FLOAT_EQ(o.transform().localScale().y, 2.f);
}

TEST(SelectASprite, SwapsOnHighlightAndKeepsItsPictureWithoutAHighlightOne) {
    struct Case {
        bool withOn;
        bool withOff;
        std::string highlighted, after;
    };
    const Case cases[] = {
        {true, false, "on.png", "start.png"}, // SpriteOFF defaults to the starting picture
        {true, true, "on.png", "off.png"},
        {false, false, "start.png", "start.png"}, // no SpriteON: the picture stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted + " " + c.after);
        TestWorld world;
        Object& button = world.create("Btn_Settings");
        button.addComponent<RectTransform>();
        auto& image = button.addComponent<Image>();
        // The starting picture has to be in place before the first frame, since a swap without a
        // SpriteOFF goes back to it.
        image.picture = picture("start.png");
        auto& swap = button.addComponent<SelectASprite>();
        if (c.withOn) swap.SpriteON = picture("on.png");
        if (c.withOff) swap.SpriteOFF = picture("off.png");
        // By the end of this frame the component must have found the Image on its own object; the
        // swaps below act on that image.
        world.stepFrames(1);
        EXPECT_EQ(swap.sr, &image);
        swap.F_Sprite_ON();
        EXPECT_EQ(image.picture->image, c.highlighted);
        swap.F_Sprite_OFF();
        EXPECT_EQ(image.picture->image, c.after);
    }
}

TEST(FPSDisplay, ReadOutSmoothsTheRealFrameTime) {
    struct Case {
        float deltaTime;
        std::string text;
    };
    const Case cases[] = {{1.f / 60.f, "16.7 ms (60 fps)"}, {0.0125f, "12.5 ms (80 fps)"}, {0.1f, "100.0 ms (10 fps)"},
                          {0.f, "0.0 ms (- fps)"}}; // before the first timed frame: no "inf"
    for (const Case& c : cases) EXPECT_EQ(FPSDisplay::readOut(c.deltaTime), c.text);

    TestWorld world;
    auto& fps = world.create("FPS").addComponent<FPSDisplay>();
    world.stepFrames(1, 0.02);
    // The smoothed time starts at 0 and moves by a tenth of the gap: 0 + (0.02 - 0) * 0.1 = 0.002.
    EXPECT_NEAR(fps.deltaTime, 0.002f, 1e-6f) << "a tenth of the way per frame";
    world.stepFrames(200, 0.02);
    // Each frame leaves nine tenths of the gap, so after 201 frames the rest is 0.02 * 0.9^201,
    // far below the tolerance.
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-5f);
}

TEST(FPSDisplay, LabelIsTwoPercentOfTheScreenHighInDarkBlue) {
    TestWorld world;
    world.engine.setScreenSize({1920, 1080});
    auto& fps = world.create("FPS").addComponent<FPSDisplay>();
    // The Gui puts what it draws into this list, so the label can be examined as data.
    UiDrawList list;
    Gui gui(list);
    fps.onGui(gui); // the very first draw, before any frame
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_TRUE(list.items[0].isText);
    const UiDrawList::Text& label = list.items[0].text;
    EXPECT_EQ(label.text, "0.0 ms (- fps)");
    // 2 % of 1080 is 21.6, cut to 21 and not rounded to 22. The same number is the font size and
    // the height of the label's box.
    EXPECT_FLOAT_EQ(label.fontSize, 21.f);
    EXPECT_EQ(label.min, glm::vec2(0, 0));
    EXPECT_EQ(label.max, glm::vec2(1920, 21));
    EXPECT_EQ(label.colour, glm::vec4(0, 0, 0.5f, 1));
    EXPECT_EQ(label.align, TextAlign::UpperLeft);
    // Truncated to whole pixels: 2 % of 719 is 14.38.
    EXPECT_EQ(FPSDisplay::labelRect({1280, 719}), glm::vec4(0, 0, 1280, 14));
}

} // namespace
} // namespace velox::test
