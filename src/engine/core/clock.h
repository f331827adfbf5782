#pragma once

namespace velox {

/// Game time. The frame loop advances it; tests drive it by hand through the loop.
/// All values are seconds.
class Clock {
public:
    /// Longest frame the game ever sees: a stall never skips a countdown step.
    static constexpr double kMaxFrameTime = 0.1;
    static constexpr double kDefaultFixedStep = 0.02;

    /// Scaled frame time; inside a fixed physics step it reads the fixed step, as the
    /// physics code expects.
    float deltaTime() const { return m_inFixedStep ? fixedDeltaTime() : static_cast<float>(m_deltaTime); }
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDeltaTime); }
    float fixedDeltaTime() const { return static_cast<float>(m_fixedStep); }
    /// Scaled game time since the start.
    double time() const { return m_time; }
    /// Unscaled time since the start.
    double realTime() const { return m_realTime; }
    unsigned long long frameCount() const { return m_frame; }

    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    void setFixedDeltaTime(double step) { if (step > 0) m_fixedStep = step; }

    /// Starts a new frame that lasted `realSeconds` (clamped to kMaxFrameTime).
    void beginFrame(double realSeconds) {
        if (!(realSeconds >= 0)) realSeconds = 0;
        if (realSeconds > kMaxFrameTime) realSeconds = kMaxFrameTime;
        m_unscaledDeltaTime = realSeconds;
        m_deltaTime = realSeconds * m_timeScale;
        m_time += m_deltaTime;
        m_realTime += realSeconds;
        ++m_frame;
    }
    void setInFixedStep(bool inside) { m_inFixedStep = inside; }

private:
    double m_deltaTime = 0;
    double m_unscaledDeltaTime = 0;
    double m_fixedStep = kDefaultFixedStep;
    double m_time = 0;
    double m_realTime = 0;
    float m_timeScale = 1;
    bool m_inFixedStep = false;
    unsigned long long m_frame = 0;
};

} // namespace velox
