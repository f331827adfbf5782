#pragma once

#include "engine/core/routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velox {

class Behaviour;
class Clock;
class Log;

/// Runs the routines of every behaviour. Each routine has an owner and a name; it dies
/// with its owner. Resumption happens in the two routine phases of the frame.
class RoutineScheduler {
public:
    RoutineScheduler(const Clock& clock, Log& log) : m_clock(clock), m_log(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine and runs its first step now.
    void start(Behaviour& owner, std::string name, Routine routine);
    /// Stops every routine of `owner` with this name.
    void stop(const Behaviour& owner, std::string_view name);
    void stopAll(const Behaviour& owner);
    bool isRunning(const Behaviour& owner, std::string_view name) const;
    std::size_t count() const;

    /// Frame phase after the per-frame calls: seconds and next-frame waits.
    void resumeFrameWaits();
    /// Frame phase after rendering: end-of-frame waits.
    void resumeEndOfFrameWaits();

private:
    struct Entry {
        Behaviour* owner;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    void step(Entry& e);
    void arm(Entry& e);
    void sweep();

    const Clock& m_clock;
    Log& m_log;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_incoming; // started while resuming, joined after the phase
    int m_resuming = 0;
    bool m_inEndPhase = false;
};

} // namespace velox
