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

/// Splits text with `<color=#RRGGBBAA>…</color>` tags (also `#RRGGBB`; tags nest) into
/// runs of one colour, starting from `base`. A tag that is not well formed is plain text;
/// a `</color>` with nothing open is kept as text too.
std::vector<TextRun> parseColourTags(std::string_view text, const glm::vec4& base);
/// The text without its colour tags (what is actually shown).
std::string stripColourTags(std::string_view text);

} // namespace velox
