/*
 * Turns a TrueType file into baked glyph pictures and places text with them. A successful load
 * keeps the file's bytes and drops the atlases made so far, which ends the references handed out
 * earlier. An atlas is baked from those bytes the first time its pixel size is asked for, so
 * measuring and layout can both bake as a side effect. Layout flattens tagged text into coloured
 * characters, cuts them into lines by their summed advances, then aligns the block and its lines
 * and gives a quad for each visible glyph.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

namespace velox {

namespace {

// Shared by all fonts, so atlases of two fonts differ in id too; starting at 1 leaves 0 for an
// atlas not yet made.
std::atomic<std::uint64_t> g_nextAtlasId{1};

struct Char {
    char c;
    glm::vec4 colour;
};

} // namespace

const FontAtlas::Glyph& FontAtlas::glyph(char c) const {
    // Going through unsigned char puts bytes from 0x80 up at 96 or more, past the last index 94,
    // so they become '?' (63 - 32 = 31).
    int i = static_cast<unsigned char>(c) - kFirst;
    if (i < 0 || i >= kCount) i = '?' - kFirst;
    return glyphs[i];
}

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read font " + path;
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = path + " is not a TrueType font";
        return false;
    }
    // Replaced only once the new file has parsed: a failed load leaves the earlier font and its
    // atlases in use.
    m_data = std::move(data);
    m_atlases.clear();
    return true;
}

const FontAtlas& Font::atlas(float pixelHeight) {
    // Whole pixels are the key: 15.6 and 16.2 share the atlas for 16, and 3 is raised to 6.
    const int px = std::clamp(static_cast<int>(std::lround(pixelHeight)), 6, 160);
    auto& slot = m_atlases[px];
    if (slot) return *slot;
    slot = std::make_unique<FontAtlas>();
    FontAtlas& a = *slot;
    a.pixelHeight = px;
    a.id = g_nextAtlasId++;
    // Without a font the glyphs keep zero sizes and advances, so layout gives no quads and
    // `measure` gives 0.
    if (m_data.empty()) return a;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    a.ascent = static_cast<float>(ascent) * scale;
    a.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    // Wide enough for the glyphs at this size, with room to spare.
    int side = 64;
    while (side * side < FontAtlas::kCount * px * px * 2 / 3 + px * side) side *= 2;
    stbtt_bakedchar baked[FontAtlas::kCount];
    // At 16 pixels the first try has side 256, since 128 * 128 = 16384 falls short of the estimate
    // of 18261. A positive result means the glyphs fitted; otherwise the side doubles, up to 4096.
    for (;;) {
        a.width = a.height = side;
        a.pixels.assign(static_cast<std::size_t>(side * side), 0);
        if (stbtt_BakeFontBitmap(m_data.data(), 0, static_cast<float>(px), a.pixels.data(), side, side, FontAtlas::kFirst,
                                 FontAtlas::kCount, baked) > 0 || side >= 4096)
            break;
        side *= 2;
    }
    for (int i = 0; i < FontAtlas::kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        FontAtlas::Glyph& g = a.glyphs[i];
        g.uvMin = {static_cast<float>(b.x0) / static_cast<float>(side), static_cast<float>(b.y0) / static_cast<float>(side)};
        g.uvMax = {static_cast<float>(b.x1) / static_cast<float>(side), static_cast<float>(b.y1) / static_cast<float>(side)};
        g.offset = {b.xoff, b.yoff};
        g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        g.advance = b.xadvance;
    }
    return a;
}

// Colour tags and '\n' are measured like other characters. UTF-8 continuation bytes (10xxxxxx) are
// skipped, so a multi-byte character counts once, as '?'.
float Font::measure(const std::string& text, float pixelHeight) {
    const FontAtlas& a = atlas(pixelHeight);
    float w = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) w += a.glyph(c).advance;
    return w;
}

std::vector<GlyphQuad> Font::layout(const UiDrawList::Text& text) {
    const FontAtlas& a = atlas(text.fontSize);
    // Flatten the runs into coloured characters; one '?' per non-ASCII character.
    std::vector<Char> chars;
    for (const TextRun& run : parseColourTags(text.text, text.colour))
        for (char c : run.text) {
            const auto u = static_cast<unsigned char>(c);
            if ((u & 0xC0) == 0x80) continue;
            chars.push_back({u >= 0x80 ? '?' : c, run.colour});
        }
    // Break into lines: at '\n', and at the last space before the width runs out.
    const float maxWidth = text.max.x - text.min.x;
    std::vector<std::pair<std::size_t, std::size_t>> lines; // [begin, end)
    std::size_t begin = 0;
    // With `<=`, an empty text or one ending in '\n' still gets a last empty line, which counts in
    // the block's height.
    while (begin <= chars.size()) {
        float width = 0;
        std::size_t end = begin, lastSpace = std::string::npos;
        while (end < chars.size() && chars[end].c != '\n') {
            const float adv = a.glyph(chars[end].c).advance;
            // With advances of 10 and a width of 45, "ab cde" would reach 50 at 'd', so the line
            // becomes [0, 2) and the next starts at 3. A word with no space before it runs past
            // the edge.
            if (maxWidth > 0 && width + adv > maxWidth && end > begin && lastSpace != std::string::npos) {
                end = lastSpace;
                break;
            }
            if (chars[end].c == ' ') lastSpace = end;
            width += adv;
            ++end;
        }
        lines.emplace_back(begin, end);
        if (end >= chars.size()) break;
        begin = end + 1; // skip the break character
    }
    const float blockHeight = a.lineHeight * static_cast<float>(lines.size());
    const int align = static_cast<int>(text.align);
    // Alignments are numbered row by row, three to a row: 5 gives column 2 (right) and row 1
    // (middle).
    const int column = align % 3, row = align / 3;
    float top = text.min.y;
    if (row == 1) top = (text.min.y + text.max.y - blockHeight) * 0.5f;
    else if (row == 2) top = text.max.y - blockHeight;

    std::vector<GlyphQuad> quads;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto [b, e] = lines[l];
        float width = 0;
        for (std::size_t i = b; i < e; ++i) width += a.glyph(chars[i].c).advance;
        float pen = text.min.x;
        if (column == 1) pen = (text.min.x + text.max.x - width) * 0.5f;
        else if (column == 2) pen = text.max.x - width;
        const float baseline = std::round(top + a.ascent + a.lineHeight * static_cast<float>(l));
        pen = std::round(pen);
        for (std::size_t i = b; i < e; ++i) {
            const FontAtlas::Glyph& g = a.glyph(chars[i].c);
            // Glyphs without a picture, such as the space, only move the pen.
            if (g.size.x > 0 && g.size.y > 0) {
                const glm::vec2 p(pen + g.offset.x, baseline + g.offset.y);
                quads.push_back({p, p + g.size, g.uvMin, g.uvMax, chars[i].colour});
            }
            pen += g.advance;
        }
    }
    return quads;
}

} // namespace velox
