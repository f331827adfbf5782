#pragma once

#include "engine/services/display_control.h"

namespace velox {

class Engine;

/// The display of a headless run: a small fixed list of modes; changing the resolution
/// changes the engine's screen size so that the interface lays out the same way.
class FixedDisplay : public DisplayControl {
public:
    explicit FixedDisplay(Engine& engine) : m_engine(engine) {}

    std::vector<Resolution> resolutions() const override;
    Resolution currentResolution() const override;
    bool setResolution(int width, int height, bool fullScreen) override;
    bool isFullScreen() const override { return m_fullScreen; }

private:
    Engine& m_engine;
    bool m_fullScreen = false;
};

} // namespace velox
