// The race HUD's own behaviours: the best lap, the speedometer, the minimap and the
// countdown's views in each half of a split screen.
#include "race/race_fixture.h"

#include "engine/path/track_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/disc.h"
#include "engine/ui/polyline.h"
#include "engine/ui/rect_transform.h"
#include "race/best_lap_display.h"
#include "race/countdown_view.h"
#include "race/minimap.h"
#include "race/minimap_fit.h"
#include "race/speedometer.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

// ---- best lap ------------------------------------------------------------------------

struct LapSample {
    bool started; // the race timer runs
    float timer;  // race timer, seconds
    int lap;      // the car's lap count (1 on the first lap)
};

// The samples are played one per frame, in order, and `shown` is the label after the last of them.
// `playerNumber` counts from 1.
struct BestLapCase {
    const char* name;
    int playerNumber;
    int laps; // laps of the race
    std::vector<LapSample> samples;
    std::string shown;
};

TEST(BestLapDisplay, ShowsTheQuickestCompletedRacingLap) {
    // A lap ends when the lap count rises, and its time is the timer's difference between two
    // rises: 58.75 - 30.5 gives "28:250". Lap 1 counts from timer 0, not from the first sample, so
    // a rise at 28 s shows "28:000". In a one-lap race the second rise, at 50 s, would make a
    // quicker 20 s lap but is ignored. A rise while the timer is stopped completes no lap: the
    // next rise at 31 s shows "31:000".
    const BestLapCase cases[] = {
        {"before the first lap is done", 1, 3, {{false, 0, 1}, {true, 10, 1}, {true, 29.9f, 1}}, "--:---"},
        {"the first lap, timed from the start", 1, 3, {{false, 0, 1}, {true, 10, 1}, {true, 30.5f, 2}}, "30:500"},
        {"a quicker second lap takes over", 1, 3, {{true, 1, 1}, {true, 30.5f, 2}, {true, 58.75f, 3}}, "28:250"},
        {"a slower second lap does not", 1, 3, {{true, 1, 1}, {true, 28, 2}, {true, 59, 3}}, "28:000"},
        {"a lap past the finish is no racing lap", 1, 1, {{true, 1, 1}, {true, 30, 2}, {true, 50, 3}}, "30:000"},
        {"a rise before the start is where lap 1 begins", 1, 3, {{false, 0, 1}, {false, 0, 2}, {true, 5, 2}, {true, 31, 3}}, "31:000"},
        {"minutes in front from one minute on", 1, 3, {{true, 1, 1}, {true, 61.5f, 2}}, "1:01:500"},
        {"player 2 reads slot 1", 2, 3, {{true, 1, 1}, {true, 40, 2}}, "40:000"},
    };
    for (const BestLapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        // The lap counter is only read here: the test sets what it would hold.
        auto& counter = w.create("StartLine_lapCounter").addComponent<LapCounter>();
        // Disabled so that the counter's own update cannot change the values the test sets.
        counter.setEnabled(false);
        counter.lapNumber = c.laps;
        counter.carLap.assign(4, 1);
        counter.raceFinished.assign(4, false);
        Object& label = w.create("Txt_Best");
        auto& text = label.addComponent<Text>();
        auto& best = label.addComponent<BestLapDisplay>();
        best.playerNumber = c.playerNumber;
        best.txt_BestLap = &text;
        // One frame before the samples lets the display find the counter and take its starting lap
        // count.
        w.stepFrames(1);
        EXPECT_EQ(text.text, "--:---") << "found the lap counter and showed the placeholder";
        for (const LapSample& s : c.samples) {
            counter.startTimer = s.started;
            counter.Timer = s.timer;
            // Player 1 reads slot 0 and player 2 slot 1.
            counter.carLap[static_cast<std::size_t>(c.playerNumber - 1)] = s.lap;
            // The index 2 - playerNumber is the other slot: 1 for player 1, 0 for player 2. Its
            // count already rises on the first sample, so a display reading the wrong slot would
            // show a wrong time.
            counter.carLap[static_cast<std::size_t>(2 - c.playerNumber)] = 1 + s.lap; // the other player, a lap ahead
            w.stepFrames(1);
        }
        EXPECT_EQ(text.text, c.shown);
    }
}

// ---- the minimap's fit ---------------------------------------------------------------

struct FitCase {
    const char* name;
    std::vector<glm::vec3> track;
    // `aspect` is the map's width over its height. `margin` is a share of the height and is kept
    // on all four sides.
    float aspect, margin;
    glm::vec3 world;
    // Map coordinates run from 0 to 1, with x to the right and y up; values outside that range lie
    // off the map.
    glm::vec2 map;
};

TEST(MinimapFit, PutsTheGroundPlanInTheRectangleKeepingItsShape) {
    const std::vector<glm::vec3> square = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    const std::vector<glm::vec3> wide = {{-100, 0, 0}, {100, 0, 0}, {100, 0, 100}, {-100, 0, 100}};
    const std::vector<glm::vec3> tall = {{0, 0, 0}, {100, 0, 0}, {100, 0, 200}, {0, 0, 200}};
    // One scale serves both axes, and the axis with room to spare is centred. The wide track is
    // 200 by 100 m: in a square map it fills the width, takes half the height and so runs from
    // 0.25 to 0.75. The tall track in a 2:1 map fills the height; its 100 m are half a height, or
    // a quarter of the width, hence 0.375 to 0.625. A margin of 0.1 in a 2:1 map is 0.05 of the
    // width, which puts the right edge at 0.95.
    const FitCase cases[] = {
        {"x runs right", square, 1, 0, {100, 0, 0}, {1, 0}},
        {"z runs up", square, 1, 0, {0, 0, 100}, {0, 1}},
        {"the middle in the middle", square, 1, 0, {50, 0, 50}, {0.5f, 0.5f}},
        {"height is dropped", square, 1, 0, {50, 40, 50}, {0.5f, 0.5f}},
        {"a wide track in a square map fills it across", wide, 1, 0, {100, 0, 100}, {1, 0.75f}},
        {"and is centred up it", wide, 1, 0, {-100, 0, 0}, {0, 0.25f}},
        {"a tall track in a wide map fills it up", tall, 2, 0, {100, 0, 200}, {0.625f, 1}},
        {"and is centred across it", tall, 2, 0, {0, 0, 0}, {0.375f, 0}},
        {"a margin along each edge", square, 1, 0.1f, {100, 0, 0}, {0.9f, 0.1f}},
        {"the margin is the same width on every side", square, 2, 0.1f, {100, 0, 100}, {0.7f, 0.9f}},
        {"the margin across a wide map is as wide as up it", {{-200, 0, 0}, {200, 0, 100}}, 2, 0.1f, {200, 0, 50}, {0.95f, 0.5f}},
        {"a car off the track lies off the map", square, 1, 0, {200, 0, 50}, {2, 0.5f}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The track's points alone set the fit; the tested point has no influence on it, which is
        // why it may land outside 0 to 1.
        const glm::vec2 got = MinimapFit::around(c.track, c.aspect, c.margin).toMap(c.world);
        EXPECT_NEAR(got.x, c.map.x, 1e-5f);
        EXPECT_NEAR(got.y, c.map.y, 1e-5f);
    }
}

// ---- in a race -------------------------------------------------------------------------

/// A race on a straight-sided 200 m × 100 m loop, with a HUD canvas for the widgets.
class RaceHud : public ::testing::Test {
protected:
    // Runs before each test and adds to the track while the fixture still owns it. The straight
    // sides keep the loop within the rectangle of its waypoints, 200 by 100 m, which the minimap's
    // expected positions rely on.
    void SetUp() override {
        Object& path = f.track->createObject("Track_Path");
        auto& track = path.addComponent<TrackPath>();
        track.setStraightSegments(true);
        track.setWaypoints({{0, 0, 0}, {200, 0, 0}, {200, 0, 100}, {0, 0, 100}});
        canvas = &f.track->createObject("Canvas_HUD");
        canvas->addComponent<RectTransform>();
    }
    /// A fixed-size rectangle in the middle of the canvas.
    Object& widget(const std::string& name, glm::vec2 size, Object* parent = nullptr) {
        // Goes through `f.track`, so widgets must be made before start(). Without a parent the
        // widget hangs directly on the canvas.
        Object& o = f.track->createObject(name, &(parent ? parent : canvas)->transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.sizeDelta = size;
        return o;
    }
    /// Gives the car of a grid slot a body moving at this velocity.
    void drive(int slot, glm::vec3 velocity) {
        // The manager's car list has to be filled, so call this after start().
        CarController* car = f.manager->list_Cars[static_cast<std::size_t>(slot)];
        // A body is added just once and reused by later calls. Gravity is off so that falling adds
        // nothing to the speed under test.
        if (!car->rb) {
            car->rb = &car->object().addComponent<Rigidbody>();
            car->rb->setUseGravity(false);
        }
        car->rb->setVelocity(velocity);
    }

    RaceFixture f;
    Object* canvas = nullptr;
};

TEST_F(RaceHud, TheSpeedometerShowsItsPlayersSpeedInKmhAndFillsItsBar) {
    struct Case {
        int playerNumber;
        glm::vec3 velocity; // of player 1's car; player 2's drives at twice that
        std::string digits;
        float bar;
    };
    // Speed is the length of the velocity times 3.6: (15, 0, -20) has length 25 and shows 90 km/h.
    // The bar is full at 140 km/h, so 90 fills 90/140 and 180 is held at 1. In the last case
    // player 2 drives at twice 12.5 m/s, which is 90 again.
    const Case cases[] = {
        {1, {0, 0, 0}, "0", 0},
        {1, {0, 0, 25}, "90", 90.f / 140},
        {1, {15, 0, -20}, "90", 90.f / 140}, // any direction
        {1, {0, 0, 50}, "180", 1},           // the bar stops full
        {2, {0, 0, 12.5f}, "90", 90.f / 140},
    };
    Object& gauge = widget("Speedo", {300, 100});
    auto& meter = gauge.addComponent<Speedometer>();
    meter.txt_Speed = &widget("Txt_Speed", {300, 80}, &gauge).addComponent<Text>();
    // getComponent() returns a pointer; [0] followed by & gives that same pointer back.
    meter.rect_Bar = &widget("Bar", {300, 10}, &gauge).getComponent<RectTransform>()[0];
    // No easing, so the reading matches the speed after the single frame each case runs.
    meter.response = 0;
    f.choose("Arcade", 2);
    f.start();
    for (const Case& c : cases) {
        meter.playerNumber = c.playerNumber;
        drive(0, c.velocity);
        // The two cars move at different speeds, so a meter reading the wrong slot shows the wrong
        // number.
        drive(1, c.velocity * 2.f);
        f.world.stepFrames(1);
        EXPECT_EQ(meter.txt_Speed->text, c.digits) << "player " << c.playerNumber << " at " << glm::length(c.velocity) << " m/s";
        EXPECT_NEAR(meter.rect_Bar->anchorMax.x, c.bar, 1e-4f);
        EXPECT_EQ(meter.rect_Bar->anchorMin, glm::vec2(0, 0)) << "filled from the left";
    }
}

TEST_F(RaceHud, TheSpeedometerEasesTowardTheSpeed) {
    Object& gauge = widget("Speedo", {300, 100});
    auto& meter = gauge.addComponent<Speedometer>();
    meter.txt_Speed = &gauge.addComponent<Text>();
    f.choose("Arcade", 1);
    f.start();
    // 25 m/s is 90 km/h. After one frame the reading must have left 0 but still be under half of
    // that. `response` keeps its default here, so the easing is on.
    drive(0, {0, 0, 25});
    f.world.stepFrames(1);
    EXPECT_GT(meter.shownKmh(), 0.f);
    EXPECT_LT(meter.shownKmh(), 45.f) << "not all at once";
    f.world.runFor(1);
    EXPECT_EQ(meter.txt_Speed->text, "90") << "settled within a second";

    // The pause page freezes the car (its body stops); the reading waits for it.
    f.manager->list_Cars[0]->b_Pause = true;
    // The body now stands still, so without the pause the reading would sink toward 0 during the
    // next half second.
    drive(0, {0, 0, 0});
    f.world.runFor(0.5);
    EXPECT_EQ(meter.txt_Speed->text, "90");
}

TEST_F(RaceHud, TheMinimapDrawsTheTrackAndADotPerCar) {
    // The map has the loop's own 2:1 shape, so with no margin the track touches all four edges,
    // and world positions turn into map positions by x / 200 and z / 100.
    Object& map = widget("Map", {400, 200});
    auto& minimap = map.addComponent<Minimap>();
    minimap.margin = 0;
    // Both lines are expected to carry the same closed track; the loop further down checks each of
    // them.
    minimap.list_TrackLines = {&widget("Edge", {400, 200}, &map).addComponent<Polyline>(),
                               &widget("Road", {400, 200}, &map).addComponent<Polyline>()};
    for (int slot = 0; slot < 4; ++slot) minimap.list_CarDots.push_back(&widget("Dot_" + std::to_string(slot + 1), {10, 10}, &map).addComponent<Disc>());
    minimap.line_StartLine = &widget("Start", {400, 200}, &map).addComponent<Polyline>();
    // Player 2 drives slot 1, so the larger, topmost dot is expected at index 1 and not at the
    // first one.
    minimap.playerNumber = 2;
    f.choose("Arcade", 2);
    f.start();
    f.world.stepFrames(1);

    for (const Polyline* line : minimap.list_TrackLines) {
        ASSERT_FALSE(line->points.empty());
        EXPECT_TRUE(line->closed);
        // The bounds start inside out, so the first point replaces both.
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (glm::vec2 p : line->points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_NEAR(lo.x, 0, 1e-4f) << "the 2:1 loop fills the 2:1 map";
        EXPECT_NEAR(lo.y, 0, 1e-4f);
        EXPECT_NEAR(hi.x, 1, 1e-4f);
        EXPECT_NEAR(hi.y, 1, 1e-4f);
    }
    // The path starts at the origin heading along +x: the start line's tick crosses it
    // there, 24 m long.
    const auto& tick = minimap.line_StartLine->points;
    ASSERT_EQ(tick.size(), 2u);
    EXPECT_NEAR(tick[0].x, 0, 1e-4f);
    EXPECT_NEAR(tick[1].x, 0, 1e-4f);
    // 24 m out of the map's 100 m of height is 0.24.
    EXPECT_NEAR(std::abs(tick[0].y - tick[1].y), 0.24f, 1e-4f);
    // The two ends cancel out, so the tick is centred on the path, with half of it reaching below
    // the map's edge.
    EXPECT_NEAR(tick[0].y + tick[1].y, 0, 1e-4f);

    // Put the cars on the map: slot 0 in the middle, slot 1 at the far corner, slot 3 far
    // off the track.
    const glm::vec3 places[4] = {{100, 0, 50}, {200, 0, 100}, {0, 0, 0}, {900, 0, -300}};
    for (int slot = 0; slot < 4; ++slot) f.manager->list_Cars[static_cast<std::size_t>(slot)]->object().transform().setPosition(places[slot]);
    f.world.stepFrames(1);
    // Slot 3 at (900, -300) would map to (4.5, -3) and is held at the nearest corner, (1, 0).
    // MinimapFit itself does not clamp, so the minimap does this for its dots.
    const glm::vec2 expected[4] = {{0.5f, 0.5f}, {1, 1}, {0, 0}, {1, 0}};
    for (int slot = 0; slot < 4; ++slot) {
        const auto* rt = minimap.list_CarDots[static_cast<std::size_t>(slot)]->object().getComponent<RectTransform>();
        SCOPED_TRACE(slot);
        EXPECT_TRUE(rt->object().activeSelf());
        EXPECT_NEAR(rt->anchorMin.x, expected[slot].x, 1e-4f);
        EXPECT_NEAR(rt->anchorMin.y, expected[slot].y, 1e-4f);
        // Equal anchors make the position a single point, so `sizeDelta` alone gives the dot's
        // size.
        EXPECT_EQ(rt->anchorMax, rt->anchorMin);
        EXPECT_EQ(rt->sizeDelta, glm::vec2(slot == 1 ? minimap.playerDotSize : minimap.dotSize)) << "player 2's own dot stands out";
    }
    const auto& siblings = map.transform().children();
    // Siblings are drawn in order, so the last child ends up on top. Dot 2 was created before dots
    // 3 and 4, so the minimap must have moved it.
    EXPECT_EQ(siblings.back(), &minimap.list_CarDots[1]->object().transform()) << "player 2's dot is drawn above the others";
}

TEST_F(RaceHud, TheMinimapHidesTheDotsOfEmptySlots) {
    Object& map = widget("Map", {200, 200});
    auto& minimap = map.addComponent<Minimap>();
    // The track lines and the start line are left unset here, so this also runs the minimap with
    // nothing but dots.
    for (int slot = 0; slot < 4; ++slot) minimap.list_CarDots.push_back(&widget("Dot_" + std::to_string(slot + 1), {10, 10}, &map).addComponent<Disc>());
    // A time trial fills slot 0 alone, which leaves the other three dots without a car.
    f.choose("TimeTrial", 1);
    f.start();
    f.world.stepFrames(1);
    EXPECT_TRUE(minimap.list_CarDots[0]->object().activeSelf());
    for (int slot = 1; slot < 4; ++slot) EXPECT_FALSE(minimap.list_CarDots[static_cast<std::size_t>(slot)]->object().activeSelf()) << slot;
}

TEST_F(RaceHud, EachCountdownViewShowsTheCountdownsTextsAndPopsThemIn) {
    auto& own = widget("Txt_Countdown", {600, 240}).addComponent<Text>();
    f.countdown->txt_Countdown = &own;
    f.countdown->list_Txt = {"3", "2", "1", "GO!"};
    // This view shares an object with the label that the countdown writes itself, while the one
    // below must copy the text into its own label.
    own.object().addComponent<CountdownView>(); // the countdown's own label: only the pop
    Object& other = widget("Txt_P2_Countdown", {600, 240});
    auto& mirror = other.addComponent<Text>();
    auto& view = other.addComponent<CountdownView>();
    f.choose("Arcade", 2);
    f.start();
    const double armed = f.world.engine.clock().time();
    // Steps the world until `seconds` after the start. Time cannot go back, so calls must come in
    // rising order. The small allowance keeps clock rounding from costing an extra frame.
    auto at = [&](double seconds) {
        while (f.world.engine.clock().time() < armed + seconds - 1e-6) f.world.stepFrames(1);
    };
    at(0.1);
    EXPECT_EQ(mirror.text, "3");
    EXPECT_EQ(view.countdown, f.countdown) << "found on Game_Manager";
    // The pop: larger just after a new text, back to size once it has settled.
    at(1.02);
    // Each text lasts one second, so 1.02 s is just after "3" has given way to "2", while the pop
    // is still near its largest.
    EXPECT_EQ(mirror.text, "2");
    EXPECT_GT(other.transform().localScale().x, 1.2f);
    EXPECT_GT(own.object().transform().localScale().x, 1.2f);
    // Counted from the change to "2", with 0.05 s to spare, so the pop is over whatever
    // `popSeconds` is set to, as long as "1" has not come up yet.
    at(1.02 + view.popSeconds + 0.05);
    EXPECT_FLOAT_EQ(other.transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(own.object().transform().localScale().x, 1.f);
    // The last step, at 4.1 s, is after "GO!" has had its second, and both labels must then be
    // empty.
    for (auto [seconds, shown] : {std::pair{2.1, "1"}, {3.1, "GO!"}, {4.1, ""}}) {
        at(seconds);
        EXPECT_EQ(mirror.text, shown) << seconds << " s";
        EXPECT_EQ(own.text, shown);
    }
    EXPECT_FLOAT_EQ(other.transform().localScale().x, 1.f) << "clearing the text is no new text to pop";
}

} // namespace
} // namespace velox::test
