#pragma once

namespace velox {
class Engine;

/// The frame-time read-out of `--fps` and F3: the game's FPSDisplay on an object of its
/// own that outlives scene loads, made the first time it is shown.
class FpsOverlay {
public:
    explicit FpsOverlay(Engine& engine) : m_engine(engine) {}
    void setShown(bool shown);
    void toggle() { setShown(!m_shown); }
    bool shown() const { return m_shown; }

private:
    Engine& m_engine;
    bool m_shown = false;
};

} // namespace velox
