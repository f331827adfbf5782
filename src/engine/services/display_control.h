#pragma once

#include "engine/services/resolution.h"

#include <vector>

namespace velox {

/// What the application needs of a display: the modes it offers, the current size, and
/// a way to change it. The window implements it; headless runs use FixedDisplay.
class DisplayControl {
public:
    virtual ~DisplayControl() = default;
    /// The screen modes the display reports, smallest first (never empty).
    virtual std::vector<Resolution> resolutions() const = 0;
    /// Size of the game's screen (the window's drawable area) now.
    virtual Resolution currentResolution() const = 0;
    /// Changes the screen size; `fullScreen` true uses the display mode of that size.
    /// Returns false (and logs) when the display refuses.
    virtual bool setResolution(int width, int height, bool fullScreen) = 0;
    virtual bool isFullScreen() const = 0;
};

} // namespace velox
