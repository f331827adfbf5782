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

    // ---- what the player does to the window from outside the game -------------------
    // (the input script's window commands). Each is false, doing nothing, without a window.
    /// Resizes the window as dragging its edge would: the screen follows, nothing is kept.
    virtual bool resizeWindow(int width, int height) {
        (void)width;
        (void)height;
        return false;
    }
    virtual bool minimiseWindow() { return false; }
    /// Brings a minimised window back.
    virtual bool restoreWindow() { return false; }
    /// Nothing of the window shows (minimised or hidden): there is nothing to play on.
    virtual bool isMinimised() const { return false; }
};

} // namespace velox
