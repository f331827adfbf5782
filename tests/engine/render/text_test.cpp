/*
 * Checks colour tag parsing on plain strings, then atlas baking, measuring and glyph layout with a
 * real font file. The parser cases need no font, while the layout cases share a fixture that loads
 * one for each test and skips when it is not installed. Layout is judged by the quads it returns,
 * one per visible glyph in text order, so positions are compared with a few pixels of tolerance.
 */
#include "engine/render/font.h"
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velox {
namespace {

const glm::vec4 kWhite(1.f);

TEST(ColourTags, RunsTakeTheTaggedColours) {
    struct Case {
        const char* text;
        // Expected runs in order. An accepted tag vanishes from the text; a refused one stays in
        // it as ordinary characters.
        std::vector<std::pair<std::string, glm::vec4>> runs;
    };
    // Colours are compared exactly, so the alpha byte 80 (hex) is written as 128/255, about 0.502,
    // and not as 0.5.
    const glm::vec4 red(1, 0, 0, 1), half(0, 1, 0, 128.f / 255.f);
    const Case cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"a <color=#FF0000FF>b</color> c", {{"a ", kWhite}, {"b", red}, {" c", kWhite}}},
        {"<color=#FF0000>six digits</color>", {{"six digits", red}}},
        {"<color=#00FF0080>x<color=red>y</color>z</color>", {{"x", half}, {"y", red}, {"z", half}}},
        {"<color=#GG0000FF>bad</color>", {{"<color=#GG0000FF>bad</color>", kWhite}}},
        {"unclosed <color=#FF0000FF>tail", {{"unclosed ", kWhite}, {"tail", red}}},
        {"stray </color> end", {{"stray </color> end", kWhite}}},
        {"a < b > c", {{"a < b > c", kWhite}}},
        {"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto runs = parseColourTags(c.text, kWhite);
        // Must stop here on a mismatch: the loop below indexes the expected runs by the parsed
        // count.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first);
            EXPECT_EQ(runs[i].colour, c.runs[i].second);
        }
    }
}

class FontLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so no test sees an unloaded
        // font.
        if (!std::filesystem::exists(Font::kDefaultPath)) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        std::string error;
        ASSERT_TRUE(font.load(Font::kDefaultPath, error)) << error;
    }
    // The box starts at (100, 50) and ends at y 150. With the default width its right edge is 500,
    // which the alignment test relies on.
    UiDrawList::Text text(const std::string& s, TextAlign align = TextAlign::UpperLeft, float width = 400) {
        return UiDrawList::Text{{100, 50}, {100 + width, 150}, s, 20, kWhite, align};
    }
    Font font;
};

TEST_F(FontLayout, AtlasHoldsPrintableAsciiAtTheAskedSize) {
    const FontAtlas& a = font.atlas(20);
    EXPECT_EQ(a.pixelHeight, 20);
    EXPECT_GT(a.glyph('W').advance, a.glyph('i').advance);
    EXPECT_EQ(a.glyph('\x01').advance, a.glyph('?').advance);
    EXPECT_GT(a.lineHeight, 18);
    EXPECT_EQ(&font.atlas(20.3f), &a); // baked once per whole size
    int inked = 0;
    for (auto p : a.pixels) inked += p > 0;
    EXPECT_GT(inked, 500);
}

TEST_F(FontLayout, AlignmentPlacesTheLineInItsRectangle) {
    const float width = font.measure("Lap 1/3", 20);
    auto left = font.layout(text("Lap 1/3", TextAlign::UpperLeft));
    auto centre = font.layout(text("Lap 1/3", TextAlign::MiddleCenter));
    auto right = font.layout(text("Lap 1/3", TextAlign::LowerRight));
    ASSERT_EQ(left.size(), 6u); // the space draws nothing
    EXPECT_NEAR(left.front().min.x, 100, 3);
    EXPECT_NEAR(centre.front().min.x, 100 + (400 - width) / 2, 3);
    EXPECT_NEAR(right.back().max.x, 500, 3);
    EXPECT_LT(left.front().min.y, centre.front().min.y);
    EXPECT_LT(centre.front().min.y, right.front().min.y);
    EXPECT_LE(right.front().max.y, 150 + 1);
}

TEST_F(FontLayout, LongTextWrapsAtSpacesAndNewlinesBreak) {
    const auto one = font.layout(text("alpha beta", TextAlign::UpperLeft, 2000));
    // Room for the first word and part of the second, so only a break at the space keeps "beta"
    // whole.
    const auto wrapped = font.layout(text("alpha beta", TextAlign::UpperLeft, font.measure("alpha be", 20)));
    // The space gives no quad in either layout, so index 5 is the 'b' in both.
    ASSERT_EQ(one.size(), wrapped.size());
    EXPECT_NEAR(one[5].min.y, one[0].min.y, 4);   // 'b' on the first line
    EXPECT_GT(wrapped[5].min.y, wrapped[0].min.y + 10); // 'b' pushed to the next line
    EXPECT_NEAR(wrapped[5].min.x, wrapped[0].min.x, 3);
    const auto lines = font.layout(text("a\nb"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[1].min.y, lines[0].min.y + 10);
}

TEST_F(FontLayout, ColourTagsColourTheirGlyphs) {
    const auto quads = font.layout(text("a<color=#FF0000FF>b</color>c"));
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].colour, kWhite);
    EXPECT_EQ(quads[1].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads[2].colour, kWhite);
}

TEST_F(FontLayout, NonAsciiCharactersShowOneMarkEach) {
    // Five bytes in UTF-8 but two characters, so marks are counted per character.
    EXPECT_EQ(font.layout(text("é€")).size(), 2u);
}

TEST_F(FontLayout, TheBoldFaceOfTheFamilySetsWiderHeavierLetters) {
    Font bold;
    std::string error;
    ASSERT_TRUE(bold.load(Font::kDefaultBoldPath, error)) << error;
    EXPECT_GT(bold.measure("CHOOSE A TRACK", 40), font.measure("CHOOSE A TRACK", 40) * 1.05f);
    // Sums coverage over the whole atlas, so thicker strokes give a larger total.
    auto ink = [](const FontAtlas& a) {
        long sum = 0;
        for (auto p : a.pixels) sum += p;
        return sum;
    };
    EXPECT_GT(ink(bold.atlas(30)), ink(font.atlas(30)) * 1.2);
}

TEST(FontLoad, AMissingOrBrokenFileIsAnError) {
    Font font;
    std::string error;
    EXPECT_FALSE(font.load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_FALSE(font.isLoaded());
    EXPECT_TRUE(font.layout(UiDrawList::Text{{0, 0}, {100, 20}, "hi"}).empty());
}

} // namespace
} // namespace velox
