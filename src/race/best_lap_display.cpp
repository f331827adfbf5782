/*
 * Watches one car's lap count frame by frame, turns a rise of the count into a lap time and shows
 * the smallest so far. onStart finds the counter if none is set; onFrame keeps the last lap number
 * and the lap's start time between frames.
 */
#include "race/best_lap_display.h"

#include "common/time_texts.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/text.h"
#include "race/lap_counter.h"

void BestLapDisplay::describe(velox::Describe& d) {
    d.field("playerNumber", &BestLapDisplay::playerNumber).range(1, 4);
    d.field("lapCounter", &BestLapDisplay::lapCounter);
    d.field("txt_BestLap", &BestLapDisplay::txt_BestLap);
    d.field("EmptyText", &BestLapDisplay::EmptyText);
}

void BestLapDisplay::onStart() {
    if (!lapCounter)
        if (velox::Object* o = find("StartLine_lapCounter")) lapCounter = o->getComponent<LapCounter>();
    if (txt_BestLap) txt_BestLap->setText(EmptyText);
}

void BestLapDisplay::onFrame() {
    if (!lapCounter) return;
    // A playerNumber of 0 or less wraps to a huge index here, so the size check below rejects it
    // too.
    const auto slot = static_cast<std::size_t>(playerNumber - 1);
    if (slot >= lapCounter->carLap.size()) return;
    const int lap = lapCounter->carLap[slot];
    // Before the start nothing is timed: whatever the lap count reads then is where the
    // first lap begins.
    if (!lapCounter->startTimer) {
        m_lastLap = lap;
        return;
    }
    if (lap <= m_lastLap) return;

    const float lapEnd = lapCounter->Timer;
    // With lapNumber 3, rises from 1, 2 and 3 are timed; a rise from 0 or 4 just moves the lap
    // start.
    if (m_lastLap >= 1 && m_lastLap <= lapCounter->lapNumber) {
        const float lapTime = lapEnd - m_lapStart;
        if (m_bestLap < 0 || lapTime < m_bestLap) m_bestLap = lapTime;
    }
    m_lapStart = lapEnd;
    m_lastLap = lap;
    if (txt_BestLap) txt_BestLap->setText(m_bestLap < 0 ? EmptyText : RaceTimeText(m_bestLap));
}
