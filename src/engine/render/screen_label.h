#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <string>

namespace velox {

/// A line of text drawn every frame through the immediate GUI: `rect` is x, y, width,
/// height in window pixels from the top left; the text may hold colour tags.
class ScreenLabel : public Behaviour {
    VELOX_COMPONENT(ScreenLabel)
public:
    void onGui(Gui& gui) override;
    void setText(std::string text) { m_text = std::move(text); }
    const std::string& text() const { return m_text; }

private:
    glm::vec4 m_rect{20, 20, 800, 40};
    std::string m_text;
    float m_fontSize = 24;
    glm::vec4 m_colour{1.f};
    bool m_centred = false;
};

} // namespace velox
