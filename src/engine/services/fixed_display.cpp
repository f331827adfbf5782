/*
 * Keeps the screen size in the engine rather than here, so currentResolution() reads back what
 * setResolution() set; the full-screen flag alone is held locally.
 */
#include "engine/services/fixed_display.h"

#include "engine/core/engine.h"

namespace velox {

std::vector<Resolution> FixedDisplay::resolutions() const {
    return {{800, 600, 60}, {1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
}

Resolution FixedDisplay::currentResolution() const {
    const glm::ivec2 size = m_engine.screenSize();
    return {size.x, size.y, 60};
}

bool FixedDisplay::setResolution(int width, int height, bool fullScreen) {
    // Takes positive sizes even when resolutions() does not list them.
    if (width <= 0 || height <= 0) {
        m_engine.log().warning("refused screen size {}x{}", width, height);
        return false;
    }
    m_engine.setScreenSize({width, height});
    m_fullScreen = fullScreen;
    return true;
}

} // namespace velox
