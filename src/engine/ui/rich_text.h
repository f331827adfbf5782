#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace velox {

/// A stretch of text in one colour.
struct TextRun {
    std::string text;
    glm::vec4 colour{1.f};
};

/// Splits text with colour tags into runs of one colour: `<color=#RRGGBBAA>…</color>`
/// (also #RRGGBB and a few names: red, green, blue, white, black, yellow, orange, grey)
/// nest; text outside any tag has `base`. A tag that is not understood stays as written,
/// and so does a `</color>` with nothing open.
std::vector<TextRun> parseColourTags(std::string_view text, const glm::vec4& base);
/// The text without its colour tags (what is actually shown).
std::string stripColourTags(std::string_view text);

} // namespace velox
