/*
 * Describes a text label's fields by name and passes them to the immediate GUI whenever onGui
 * runs, the centred flag choosing between middle-centre and upper-left alignment.
 */
#include "engine/render/screen_label.h"

#include "engine/data/describe.h"
#include "engine/ui/gui.h"

namespace velox {

void ScreenLabel::describe(Describe& d) {
    d.field("rect", &ScreenLabel::m_rect);
    d.field("text", &ScreenLabel::m_text);
    d.field("fontSize", &ScreenLabel::m_fontSize).range(1, 1000);
    d.field("colour", &ScreenLabel::m_colour);
    d.field("centred", &ScreenLabel::m_centred);
}

void ScreenLabel::onGui(Gui& gui) {
    gui.label(m_rect, m_text, m_fontSize, m_colour, m_centred ? TextAlign::MiddleCenter : TextAlign::UpperLeft);
}

} // namespace velox
