// Whole-program screenshots under Xvfb: what `velox --screenshot` writes really shows
// the scene. Skipped when xvfb-run is not installed.
#include "engine/render/image_file.h"
#include "support/content_with_start_scene.h"
#include "support/scratch_dir.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velox {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};
Rgb rgbAt(const PixelImage& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255)};
}
bool near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb): window screenshots are not tested";
    }
    /// Runs velox under a fresh virtual display and reads the PNG it wrote.
    PixelImage shoot(std::vector<std::string> args) {
        const std::string shot = (dir / "shot.png").string();
        std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", VELOX_TEST_BINARY,
                                         "--data-dir", (dir / "data").string(), "--screenshot", shot};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto run = test::runProcess(argv, {}, {"ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy", test::kNoDriverLeakReports});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        PixelImage image;
        EXPECT_TRUE(readImage(shot, image)) << "no PNG at " << shot << "\n" << run.output;
        return image;
    }
    test::ScratchDir scratch{"velox-shot"};
    fs::path dir = scratch.path();
};

TEST_F(Screenshot, TheSampleSceneShowsLitGeometryAndText) {
    const fs::path content = test::contentStartingOn(dir, "Sample", "scenes/sample.json");
    const PixelImage image = shoot({"--content-dir", content.string(), "--after", "1", "--resolution", "640x360"});
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 360);
    const Rgb sky{0x7F, 0xB2, 0xE5};
    const Rgb centre = rgbAt(image, 320, 180);
    EXPECT_FALSE(near(centre, sky, 10)) << "the centre shows the sky, not the box";
    EXPECT_GT(centre.r, centre.g + 60) << "the centre is not the red box";
    EXPECT_GT(centre.r, centre.b + 60);
    // Lit: the box's faces differ in brightness (sampled across its middle).
    int darkest = 255, brightest = 0;
    for (int x = 280; x <= 360; x += 4) {
        const Rgb p = rgbAt(image, x, 190);
        if (p.r > p.g + 60) {
            darkest = std::min(darkest, p.r);
            brightest = std::max(brightest, p.r);
        }
    }
    EXPECT_GT(brightest - darkest, 20) << "the box looks flat: no lighting";
    // The caption: near-white glyph pixels in the top left, where the sky is otherwise.
    int white = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 400; ++x) {
            const Rgb p = rgbAt(image, x, y);
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    EXPECT_GT(white, 100) << "no text drawn";
}

// The same words in both weights of the family, one above the other: the bold line
// carries clearly more ink and runs wider.
TEST_F(Screenshot, BoldTextIsDrawnInTheBoldFace) {
    const fs::path content = dir / "content";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "build_list.json") << R"({"scenes": [{"name": "Type", "file": "scenes/type.json"}]})";
    std::ofstream(content / "scenes/type.json") << R"({
      "name": "Type",
      "objects": [
        { "name": "Camera", "components": [ { "type": "Camera", "backgroundColour": "#000000FF" } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [
            { "name": "Regular", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [40, -100], "sizeDelta": [1800, 200] },
              { "type": "Text", "text": "CHOOSE A TRACK", "fontSize": 120 } ] },
            { "name": "Bold", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [40, -600], "sizeDelta": [1800, 200] },
              { "type": "Text", "text": "CHOOSE A TRACK", "fontSize": 120, "bold": true } ] } ] }
      ] })";
    const PixelImage image = shoot({"--content-dir", content.string(), "--resolution", "640x360"});
    ASSERT_EQ(image.width, 640);
    auto ink = [&](int y0, int y1, int& right) {
        long sum = 0;
        right = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int v = rgbAt(image, x, y).g;
                sum += v;
                if (v > 128) right = std::max(right, x);
            }
        return sum;
    };
    int regularRight = 0, boldRight = 0;
    const long regular = ink(20, 110, regularRight), bold = ink(190, 290, boldRight);
    EXPECT_GT(regular, 0) << "no regular text drawn";
    EXPECT_GT(bold, regular * 1.2) << "the bold line is no heavier than the regular one";
    EXPECT_GT(boldRight, regularRight + 10) << "the bold line is no wider";
}

// A picture stretched over the whole window, white at the top and black at the bottom:
// each edge keeps its own colour, with nothing wrapping in from the opposite side.
TEST_F(Screenshot, AStretchedPictureKeepsItsOwnEdges) {
    const fs::path content = dir / "content";
    fs::create_directories(content / "scenes");
    std::vector<std::uint8_t> rgba(4 * 4 * 8, 0);
    for (int i = 0; i < 4 * 4; ++i) rgba[static_cast<std::size_t>(i)] = 255; // the top row white and opaque
    for (int i = 3; i < 4 * 4 * 8; i += 4) rgba[static_cast<std::size_t>(i)] = 255;
    ASSERT_TRUE(writePng((content / "edges.png").string(), 4, 8, rgba.data(), false));
    std::ofstream(content / "edges.json") << R"({"type": "Picture", "image": "edges.png", "size": [4, 8]})";
    std::ofstream(content / "build_list.json") << R"({"scenes": [{"name": "Edges", "file": "scenes/edges.json"}]})";
    std::ofstream(content / "scenes/edges.json") << R"({
      "name": "Edges",
      "objects": [
        { "name": "Camera", "components": [ { "type": "Camera", "backgroundColour": "#FF0000FF" } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [ { "name": "Picture", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Image", "picture": "edges.json" } ] } ] }
      ] })";
    const PixelImage image = shoot({"--content-dir", content.string(), "--resolution", "640x360"});
    ASSERT_EQ(image.width, 640);
    for (int x : {0, 320, 639}) {
        EXPECT_GT(rgbAt(image, x, 0).g, 240) << "the top edge at " << x << " is not the picture's white";
        EXPECT_LT(rgbAt(image, x, 359).g, 15) << "the bottom edge at " << x << " is not the picture's black";
    }
}

TEST_F(Screenshot, SplitScreenCamerasFillTheirOwnHalves) {
    const fs::path content = dir / "content";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "build_list.json") << R"({"scenes": [{"name": "Split", "file": "scenes/split.json"}]})";
    std::ofstream(content / "scenes/split.json") << R"({
      "name": "Split",
      "objects": [
        { "name": "P1 Camera", "position": [0, 0, -5],
          "components": [ { "type": "Camera", "rect": [0, 0, 0.5, 1], "backgroundColour": "#FF0000FF" } ] },
        { "name": "P2 Camera", "position": [100, 0, -5],
          "components": [ { "type": "Camera", "rect": [0.5, 0, 0.5, 1], "backgroundColour": "#0000FFFF" } ] },
        { "name": "Marker",
          "components": [ { "type": "MeshRenderer", "shape": "box", "size": [1, 1, 1], "colour": "#00FF00FF", "unlit": true } ] }
      ] })";
    const PixelImage image = shoot({"--content-dir", content.string(), "--resolution", "640x360"});
    ASSERT_EQ(image.width, 640);
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
    EXPECT_TRUE(near(rgbAt(image, 160, 180), green)) << "the left camera's centre is not the mesh colour";
    for (auto [x, y] : {std::pair{2, 2}, {316, 2}, {2, 357}, {316, 357}, {60, 180}})
        EXPECT_TRUE(near(rgbAt(image, x, y), red)) << "left half at " << x << "," << y;
    for (auto [x, y] : {std::pair{323, 2}, {637, 2}, {323, 357}, {637, 357}, {480, 180}})
        EXPECT_TRUE(near(rgbAt(image, x, y), blue)) << "right half at " << x << "," << y;
}

TEST_F(Screenshot, TheCarPageShowsTheCarOnItsLitStandBehindThePage) {
    // Solo, Arcade: the car page, its stands seen through the middle of the page.
    std::ofstream(dir / "cars.vxs") << "at 0.3s key press Return\nat 0.6s key press Return\nat 9s quit\n";
    const PixelImage image = shoot({"--scene", "MainMenu", "--script", (dir / "cars.vxs").string(), "--after", "1.5",
                                    "--resolution", "640x360"});
    ASSERT_EQ(image.width, 640);
    int ring = 0, car = 0;
    for (int y = 150; y < 260; ++y)
        for (int x = 100; x < 330; ++x) {
            const Rgb p = rgbAt(image, x, y);
            ring += near(p, Rgb{0xFF, 0x8A, 0x1F}, 40);
            car += p.r > 150 && p.g < 90 && p.b < 90; // the first car is red
        }
    EXPECT_GT(ring, 100) << "the stand's glowing ring under player 1's car";
    EXPECT_GT(car, 300) << "player 1's car on its stand";
    int title = 0;
    for (int y = 20; y < 50; ++y)
        for (int x = 40; x < 250; ++x) {
            const Rgb p = rgbAt(image, x, y);
            title += p.r > 220 && p.g > 220 && p.b > 220;
        }
    EXPECT_GT(title, 100) << "the page title over the room";
}

/// Share of a region's pixels (fractions of the image, x0..x1, y0..y1 from the top
/// left) that pass a test.
template <typename Test>
double shareOf(const PixelImage& image, double x0, double y0, double x1, double y1, Test test) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
        for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x, ++all) hits += test(rgbAt(image, x, y));
    return all ? static_cast<double>(hits) / all : 0;
}

// The track page's pictures come from the tracks themselves: every track of the build
// list (here the same track under two names) gets an overview from high above and a low
// view along the start straight, and `--track` picks some of them.
TEST_F(Screenshot, RenderThumbnailsDrawsAPreviewAndABackgroundOfEachTrack) {
    const fs::path content = test::contentStartingOn(dir, "Track_01", "scenes/tracks/track_01.json", "pictures");
    std::ofstream(content / "build_list.json", std::ios::trunc)
        << R"({"scenes": [{"name": "Track_01", "file": "scenes/tracks/track_01.json"},)"
        << R"( {"name": "Track_Twin", "file": "scenes/tracks/track_01.json"}]})";
    auto run = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", VELOX_TEST_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--data-dir", (dir / "data").string(), "--content-dir", content.string(), "--resolution", "640x360"});
        return test::runProcess(argv, {}, {"ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy", test::kNoDriverLeakReports});
    };
    const fs::path pictures = content / "pictures";

    const auto one = run({"render-thumbnails", "--track", "track_twin"});
    ASSERT_EQ(one.exitCode, 0) << one.output;
    EXPECT_TRUE(fs::exists(pictures / "track_twin_preview.png"));
    EXPECT_TRUE(fs::exists(pictures / "track_twin_background.png"));
    EXPECT_FALSE(fs::exists(pictures / "track_01_preview.png")) << "--track renders only the tracks it names";

    const auto unknown = run({"render-thumbnails", "--track", "Nowhere"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("the build list has no track 'nowhere'"), std::string::npos) << unknown.output;

    const auto all = run({"thumbnails"}); // the older name does the same
    ASSERT_EQ(all.exitCode, 0) << all.output;
    for (const char* track : {"track_01", "track_twin"}) {
        SCOPED_TRACE(track);
        PixelImage preview, background;
        ASSERT_TRUE(readImage((pictures / (std::string(track) + "_preview.png")).string(), preview)) << all.output;
        ASSERT_TRUE(readImage((pictures / (std::string(track) + "_background.png")).string(), background)) << all.output;
        EXPECT_EQ(preview.width, 640);
        EXPECT_EQ(background.width, 640);
        const auto road = [](Rgb p) { return std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 16 && p.r > 40 && p.r < 140; };
        const auto sky = [](Rgb p) { return p.b > p.r + 25 && p.b > 150; };
        const auto hud = [](Rgb p) { return p.r < 60 && p.g < 70 && p.b < 100; };
        // The overview: road spread over the picture, and none of the race's interface
        // (the lap and position boxes would stand dark in the top left corner).
        EXPECT_GT(shareOf(preview, 0, 0, 1, 1, road), 0.02) << "the circuit's road is in the overview";
        EXPECT_LT(shareOf(preview, 0.02, 0.03, 0.36, 0.2, hud), 0.3) << "and the race's interface is not";
        // The low view: sky over the horizon, the start straight filling the bottom.
        EXPECT_GT(shareOf(background, 0.1, 0.0, 0.9, 0.15, sky), 0.5) << "no sky over the low view";
        EXPECT_GT(shareOf(background, 0.1, 0.8, 0.9, 1.0, road), 0.3) << "no road under the low view";
        EXPECT_GT(shareOf(background, 0.1, 0.8, 0.9, 1.0, road), shareOf(preview, 0.1, 0.8, 0.9, 1.0, road))
            << "the two pictures are different views";
    }
}

// A race frame from player 1's chase camera: sky above, road ahead and below, player 1's
// red car in the middle, at every quality level (each draws the sky, shadows and edges
// its own way).
TEST_F(Screenshot, ARaceFrameShowsSkyRoadAndTheCarWhereTheyBelong) {
    for (const char* quality : {"Low", "Medium", "High"}) {
        SCOPED_TRACE(quality);
        const PixelImage image = shoot({"race", "--quality", quality, "--resolution", "640x360", "--after", "0.5"});
        ASSERT_EQ(image.width, 640);
        const auto sky = [](Rgb p) { return p.b > p.r + 25 && p.b > 150; };
        const auto road = [](Rgb p) { return std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 14 && p.r > 30 && p.r < 120; };
        const auto paint = [](Rgb p) { return p.r > p.g + 70 && p.r > p.b + 70; };
        EXPECT_GT(shareOf(image, 0.3, 0.02, 0.7, 0.08, sky), 0.8) << "no sky across the top";
        EXPECT_GT(shareOf(image, 0.4, 0.85, 0.6, 0.98, road), 0.8) << "no road under the camera";
        EXPECT_GT(shareOf(image, 0.45, 0.2, 0.55, 0.3, road), 0.5) << "no road ahead";
        EXPECT_GT(shareOf(image, 0.42, 0.45, 0.58, 0.72, paint), 0.15) << "no red car in the middle";
        EXPECT_GT(shareOf(image, 0.62, 0.55, 0.72, 0.72, road), 0.8) << "road beside the car, not more car";
        // The sky is a gradient: deeper blue overhead than at the horizon.
        const Rgb top = rgbAt(image, 320, 3), low = rgbAt(image, 320, static_cast<int>(0.09 * image.height));
        EXPECT_GT(top.b - top.r, low.b - low.r) << "a flat sky";
    }
}

// A two-player race, during the countdown and once it runs: each player's HUD (the
// accent-coloured captions, edges and countdown digits) is drawn inside that player's
// half; nothing of it crosses or touches the divider.
TEST_F(Screenshot, TheSplitScreenHudStaysInsideEachHalf) {
    const auto accent = [](Rgb p) { return p.r > 200 && p.g > 160 && p.g < 235 && p.b < 120; };
    for (const char* after : {"1.3", "5"}) {
        SCOPED_TRACE(std::string("after ") + after + " s");
        // No yellow or orange car on the grid: only the HUD is yellow.
        const PixelImage image = shoot({"race", "--players", "2", "--cars", "comet,bison,viper,boxer", "--resolution", "640x360",
                                        "--after", after});
        ASSERT_EQ(image.width, 640);
        // A band of 16 pixels about the divider: the HUD keeps its margin from the edges of
        // each view, so only the two cameras' pictures are there.
        EXPECT_EQ(shareOf(image, 0.4875, 0, 0.5125, 1, accent), 0) << "HUD drawn across the divider";
        // Each half has its own column of boxes top left and speedometer bottom right.
        for (double half : {0.0, 0.5}) {
            SCOPED_TRACE(half == 0 ? "left half" : "right half");
            EXPECT_GT(shareOf(image, half + 0.01, 0.02, half + 0.25, 0.3, accent), 0.01) << "no lap, time and best boxes";
            EXPECT_GT(shareOf(image, half + 0.2, 0.75, half + 0.49, 0.98, accent), 0.003) << "no speedometer";
            const double digit = shareOf(image, half + 0.15, 0.3, half + 0.35, 0.5, accent);
            if (std::string(after) == "1.3") {
                EXPECT_GT(digit, 0.02) << "no countdown digit in the middle of the half";
            } else {
                EXPECT_LT(digit, 0.002) << "the countdown is over";
            }
        }
    }
}

TEST_F(Screenshot, ADisplayWithoutOpenGl33IsRefusedClearly) {
    const auto run = test::runProcess({"xvfb-run", "-a", VELOX_TEST_BINARY, "--data-dir", (dir / "data").string(), "--frames", "3"}, {},
                                      {"MESA_GL_VERSION_OVERRIDE=3.0", "ALSOFT_DRIVERS=null", test::kNoDriverLeakReports});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("needs OpenGL 3.3"), std::string::npos) << run.output;
}

} // namespace
} // namespace velox
