/*
 * Copies the text of the countdown's label into its own label when it changes and briefly enlarges
 * the object for each new text. m_shown remembers the last text seen, m_popLeft the time the pop
 * still has to run.
 */
#include "race/countdown_view.h"

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/ui/text.h"
#include "race/countdown.h"

#include <algorithm>

void CountdownView::describe(velox::Describe& d) {
    d.field("countdown", &CountdownView::countdown);
    d.field("txt_View", &CountdownView::txt_View);
    d.field("popScale", &CountdownView::popScale).range(1, 10);
    d.field("popSeconds", &CountdownView::popSeconds).range(0);
}

void CountdownView::onStart() {
    if (!countdown)
        if (velox::Object* o = find("Game_Manager")) countdown = o->getComponent<Countdown>();
    if (!txt_View) txt_View = object().getComponent<velox::Text>();
    // Starting from the label's present text keeps a text that is already there from popping.
    m_shown = txt_View ? txt_View->text : std::string();
}

void CountdownView::onFrame() {
    if (!countdown || !txt_View) return;
    const std::string& now = countdown->txt_Countdown ? countdown->txt_Countdown->text : std::string();
    if (now != m_shown) {
        m_shown = now;
        if (txt_View != countdown->txt_Countdown) txt_View->setText(now);
        m_popLeft = now.empty() ? 0.f : popSeconds;
    }
    m_popLeft = std::max(0.f, m_popLeft - clock().deltaTime());
    // With popScale 1.5 and half the time left, k is 0.5 and the scale is 1 + 0.5 * 0.25 = 1.125;
    // zero popSeconds means no pop.
    const float k = popSeconds > 0 ? m_popLeft / popSeconds : 0.f;
    // Eased out: fast at first, settling gently at full size.
    transform().setLocalScale(glm::vec3(1.f + (popScale - 1.f) * k * k));
}
