/*
 * Describes a text label's fields and turns the label into one draw list entry. The alignment is
 * kept as a name and looked up at each draw, so it can change at any time; entering the world only
 * warns about a name that is unknown.
 */
#include "engine/ui/text.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace velox {

void Text::describe(Describe& d) {
    describeGraphic(d);
    d.field("text", &Text::text);
    d.field("fontSize", &Text::fontSize).range(1, 1000);
    d.field("alignment", &Text::alignment);
    d.field("bold", &Text::bold);
}

std::string Text::plainText() const { return stripColourTags(text); }

// The match is exact and case-sensitive; callers choose their own fallback.
std::optional<TextAlign> Text::alignmentFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, TextAlign> kNames[] = {
        {"UpperLeft", TextAlign::UpperLeft},     {"UpperCenter", TextAlign::UpperCenter}, {"UpperRight", TextAlign::UpperRight},
        {"MiddleLeft", TextAlign::MiddleLeft},   {"MiddleCenter", TextAlign::MiddleCenter}, {"MiddleRight", TextAlign::MiddleRight},
        {"LowerLeft", TextAlign::LowerLeft},     {"LowerCenter", TextAlign::LowerCenter}, {"LowerRight", TextAlign::LowerRight},
    };
    for (const auto& [n, a] : kNames)
        if (n == name) return a;
    return std::nullopt;
}

void Text::onEnterWorld() {
    if (!alignmentFromName(alignment) && engine())
        engine()->log().warning("Text on '{}': unknown alignment '{}', using UpperLeft", object().name(), alignment);
}

void Text::draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const {
    if (text.empty()) return;
    // The colour tags are passed on unparsed. The font size goes from canvas units to pixels here,
    // so 14 at a pixel scale of 2 is drawn at 28. The fallback alignment matches the one named in
    // the warning.
    out.text(UiDrawList::Text{rect.screenMin(), rect.screenMax(), text, fontSize * rect.pixelScale(), colour * tint,
                              alignmentFromName(alignment).value_or(TextAlign::UpperLeft), bold});
}

} // namespace velox
