#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace velox {

/// What a suspended routine waits for.
enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame, Done };

/// A resumable sequence written as a C++20 coroutine: a member function returning
/// `Routine` that uses `co_await waitSeconds(t)`, `co_await nextFrame()` and
/// `co_await endOfFrame()`. It does nothing until a behaviour starts it with
/// `startRoutine`, which runs its first step inside the call.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double waitUntil = 0;             // game time, for Seconds
        unsigned long long waitFrame = 0; // frame of the wait, for NextFrame / EndOfFrame
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            wait = RoutineWait::Done;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

private:
    Handle m_handle;
};

/// The awaitables. The scheduler reads what was asked from the promise; the clock values
/// are filled in by the scheduler right after the routine suspends.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::Seconds;
        h.promise().waitUntil = seconds; // relative; made absolute by the scheduler
    }
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFrame; }
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::EndOfFrame; }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of game time (scaled).
inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }
/// Waits until the routine phase of the next frame.
inline WaitNextFrame nextFrame() { return {}; }
/// Waits until the end of this frame (after rendering).
inline WaitEndOfFrame endOfFrame() { return {}; }

} // namespace velox
