#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace velox {

/// A text label in its rectangle. `text` may hold `<color=#RRGGBBAA>…</color>` tags.
/// `alignment` is one of "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
/// "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight".
/// Texts do not take pointer hits unless `raycastTarget` is set.
class Text : public Graphic {
    VELOX_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    std::string text;
    /// Height of the font in canvas units (scaled with the canvas).
    float fontSize = 14;
    std::string alignment = "UpperLeft";
    /// Drawn in the bold face of the same family (titles, captions that lead the eye).
    bool bold = false;

    void setText(std::string t) { text = std::move(t); }
    /// The text as shown, without colour tags.
    std::string plainText() const;
    /// The alignment by name; nothing for a name that is not one.
    static std::optional<TextAlign> alignmentFromName(std::string_view name);

    void draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const override;

protected:
    void onEnterWorld() override;
};

} // namespace velox
