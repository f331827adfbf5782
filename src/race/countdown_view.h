#pragma once

#include "engine/core/behaviour.h"

#include <string>

namespace velox {
class Text;
}

class Countdown;

/// Where a player sees the start countdown: a label that shows whatever the race's
/// countdown shows in its own label, so each half of a split screen has the countdown
/// in its own view. The countdown keeps its texts, timing and sounds; this only shows
/// them. Each new text pops in, drawn `popScale` times its size and shrinking back over
/// `popSeconds`. The countdown's own label may carry one too, for the pop.
class CountdownView : public velox::Behaviour {
    VELOX_COMPONENT(CountdownView)
public:
    /// The race's countdown; the one on "Game_Manager" when not set.
    Countdown* countdown = nullptr;
    /// This view's label; the one on this object when not set.
    velox::Text* txt_View = nullptr;
    float popScale = 1.5f;
    float popSeconds = 0.25f;

    void onStart() override;
    void onFrame() override;

private:
    std::string m_shown;
    float m_popLeft = 0;
};
