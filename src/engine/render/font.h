#pragma once

#include "engine/ui/rich_text.h"
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velox {

/// The printable ASCII glyphs of a font baked at one pixel height into one 8-bit
/// coverage picture.
struct FontAtlas {
    struct Glyph {
        glm::vec2 uvMin{0.f}, uvMax{0.f}; ///< in the atlas, 0..1
        glm::vec2 offset{0.f};            ///< from the pen on the baseline to the top left, pixels
        glm::vec2 size{0.f};              ///< pixels
        float advance = 0;                ///< pixels
    };
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;

    int pixelHeight = 0;
    float ascent = 0;      ///< pixels above the baseline
    float lineHeight = 0;  ///< pixels from one baseline to the next
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; ///< width × height, top row first
    Glyph glyphs[kCount];
    /// Bumped each time an atlas is made, for texture caches.
    std::uint64_t id = 0;

    /// The glyph for a character ('?' for anything outside printable ASCII).
    const Glyph& glyph(char c) const;
};

/// One glyph to draw: a rectangle in window pixels (y down) and its place in the atlas.
struct GlyphQuad {
    glm::vec2 min{0.f}, max{0.f};
    glm::vec2 uvMin{0.f}, uvMax{0.f};
    glm::vec4 colour{1.f};
};

/// A TrueType font (DejaVu Sans by default) and its atlases, baked on demand for each
/// whole pixel size and kept for the run.
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// The bold face of the default family (the same Debian package).
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Reads the font file; false (and `error`) when it cannot be read or is not a font.
    bool load(const std::string& path, std::string& error);
    bool isLoaded() const { return !m_data.empty(); }

    /// The atlas for this pixel height (rounded, clamped to 6..160).
    const FontAtlas& atlas(float pixelHeight);

    /// Lays text with colour tags out in a rectangle (window pixels, y down): wraps at
    /// spaces to the rectangle's width, breaks at '\n', aligns each line and the block.
    std::vector<GlyphQuad> layout(const UiDrawList::Text& text);
    /// Width of one line of plain text, pixels.
    float measure(const std::string& text, float pixelHeight);

private:
    std::vector<unsigned char> m_data;
    std::map<int, std::unique_ptr<FontAtlas>> m_atlases;
};

} // namespace velox
