#pragma once

#include "engine/core/behaviour.h"

#include <string>

namespace velox {
class Text;
}

class LapCounter;

/// A player's best lap so far, beside their race timer: the quickest lap they have
/// completed in this race, in the race timer's own time text, or `EmptyText` until the
/// first lap is done. A lap is timed on the race timer from the moment the car's lap
/// count rises to the next rise (the first lap from the start); laps after the finish
/// are not racing laps and do not count.
class BestLapDisplay : public velox::Behaviour {
    VELOX_COMPONENT(BestLapDisplay)
public:
    /// Whose laps: 1 or 2 (grid slot + 1).
    int playerNumber = 1;
    /// The race's lap counter; found on "StartLine_lapCounter" when not set.
    LapCounter* lapCounter = nullptr;
    velox::Text* txt_BestLap = nullptr;
    /// Shown before the first completed lap.
    std::string EmptyText = "--:---";

    void onStart() override;
    void onFrame() override;

    /// The best completed lap in seconds, or a negative value before the first.
    float bestLap() const { return m_bestLap; }

private:
    int m_lastLap = 1;
    float m_lapStart = 0;
    float m_bestLap = -1;
};
