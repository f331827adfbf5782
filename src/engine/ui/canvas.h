#pragma once

#include "engine/core/component.h"

namespace velox {

/// Optional on a canvas (a root interface rectangle): canvases are drawn, and hit first
/// from the top, in ascending `sortOrder`; equal orders keep the order the canvases came
/// into the world. A canvas without this component has order 0.
class Canvas : public Component {
    VELOX_COMPONENT(Canvas)
public:
    int sortOrder = 0;
};

} // namespace velox
