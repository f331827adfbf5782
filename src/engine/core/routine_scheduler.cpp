/*
 * Steps coroutines and keeps them between their waits. A step resumes a routine up to its next
 * wait, and arm turns the request left in the promise into a frame number and a time, which the
 * two phase methods compare with the clock. While m_resuming is above zero, new entries go to
 * m_incoming and stopped ones are only marked, so the list being walked keeps its size. Once the
 * count is back at zero, sweep drops the dead entries and joins the new ones.
 */
#include "engine/core/routine_scheduler.h"

#include "engine/core/behaviour.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

#include <algorithm>

namespace velox {

RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::start(Behaviour& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    // Each entry has its own allocation, so the reference below stays valid when the first step
    // starts more routines and a list grows.
    auto entry = std::make_unique<Entry>(Entry{&owner, std::move(name), std::move(routine)});
    Entry& e = *entry;
    // Kept in a list of its own while a phase walks the main list.
    (m_resuming ? m_incoming : m_entries).push_back(std::move(entry));
    step(e);
    if (!m_resuming) sweep();
}

void RoutineScheduler::step(Entry& e) {
    if (e.stopped || e.routine.done()) return;
    auto h = e.routine.handle();
    h.promise().wait = RoutineWait::None;
    // A count and not a flag: a routine may start another inside its step, and the inner step's
    // end must not allow a sweep while the outer one still runs.
    ++m_resuming;
    h.resume();
    --m_resuming;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            m_log.error("routine '{}' on '{}' failed: {}", e.name, e.owner ? e.owner->object().name() : "?", ex.what());
        } catch (...) {
            m_log.error("routine '{}' failed", e.name);
        }
        e.stopped = true;
        return;
    }
    if (!h.done()) arm(e);
}

void RoutineScheduler::arm(Entry& e) {
    auto& p = e.routine.handle().promise();
    p.waitFrame = m_clock.frameCount();
    // Turns a relative wait into an absolute time: waitSeconds(2) asked at time 10 is due at 12.
    if (p.wait == RoutineWait::Seconds) p.waitUntil = m_clock.time() + p.waitUntil;
    // Asked during the end phase of frame 7, the wait is due in frame 8; asked earlier in frame 7,
    // it is due at the end of that same frame.
    if (p.wait == RoutineWait::EndOfFrame && m_inEndPhase) p.waitFrame += 1;
    else if (p.wait == RoutineWait::EndOfFrame) p.waitFrame = m_clock.frameCount();
}

// A routine may stop itself, so a running one is only marked; destroying its coroutine frame has
// to wait for the sweep.
void RoutineScheduler::stop(const Behaviour& owner, std::string_view name) {
    for (auto* list : {&m_entries, &m_incoming})
        for (auto& e : *list)
            if (e->owner == &owner && e->name == name) e->stopped = true;
    if (!m_resuming) sweep();
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (auto* list : {&m_entries, &m_incoming})
        for (auto& e : *list)
            if (e->owner == &owner) e->stopped = true;
    if (!m_resuming) sweep();
}

bool RoutineScheduler::isRunning(const Behaviour& owner, std::string_view name) const {
    for (const auto* list : {&m_entries, &m_incoming})
        for (const auto& e : *list)
            if (e->owner == &owner && e->name == name && !e->stopped && !e->routine.done()) return true;
    return false;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (const auto* list : {&m_entries, &m_incoming})
        for (const auto& e : *list)
            if (!e->stopped && !e->routine.done()) ++n;
    return n;
}

void RoutineScheduler::resumeFrameWaits() {
    const auto frame = m_clock.frameCount();
    const double now = m_clock.time();
    ++m_resuming;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.stopped || e.routine.done()) continue;
        const auto& p = e.routine.handle().promise();
        // The frame must have advanced as well, so even waitSeconds(0) does not resume in the
        // frame that asked for it.
        const bool due = (p.wait == RoutineWait::NextFrame && frame > p.waitFrame) ||
                         (p.wait == RoutineWait::Seconds && frame > p.waitFrame && now >= p.waitUntil);
        if (due) step(e);
    }
    --m_resuming;
    sweep();
}

void RoutineScheduler::resumeEndOfFrameWaits() {
    const auto frame = m_clock.frameCount();
    ++m_resuming;
    m_inEndPhase = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.stopped || e.routine.done()) continue;
        const auto& p = e.routine.handle().promise();
        if (p.wait == RoutineWait::EndOfFrame && frame >= p.waitFrame) step(e);
    }
    m_inEndPhase = false;
    --m_resuming;
    sweep();
}

void RoutineScheduler::sweep() {
    if (m_resuming) return;
    // Erasing an entry destroys its coroutine frame and the locals in it.
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->stopped || e->routine.done(); });
    for (auto& e : m_incoming)
        if (!e->stopped && !e->routine.done()) m_entries.push_back(std::move(e));
    m_incoming.clear();
}

} // namespace velox
