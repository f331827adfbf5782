#pragma once

#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <string>

namespace velox {

/// The immediate-mode GUI that behaviours draw into from `onGui`: what is drawn lasts
/// one frame. Coordinates are window pixels, origin top left.
class Gui {
public:
    explicit Gui(UiDrawList& target) : m_target(target) {}

    /// A label in a rectangle (x, y, width, height).
    void label(const glm::vec4& rect, const std::string& text, float fontSize = 14, const glm::vec4& colour = glm::vec4(1.f),
               TextAlign align = TextAlign::UpperLeft) {
        m_target.text(UiDrawList::Text{{rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}, text, fontSize, colour, align});
    }
    void box(const glm::vec4& rect, const glm::vec4& colour) {
        m_target.rect(UiDrawList::Rect{{rect.x, rect.y}, {rect.x + rect.z, rect.y + rect.w}, colour, {}});
    }
    UiDrawList& drawList() { return m_target; }

private:
    UiDrawList& m_target;
};

} // namespace velox
