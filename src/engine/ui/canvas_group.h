#pragma once

#include "engine/core/component.h"

namespace velox {

/// Settings for an object and everything under it: opacity (multiplied down the
/// hierarchy), whether its widgets can be used, and whether its pictures and texts take
/// pointer hits at all (when not, the pointer reaches what lies behind them).
/// `ignoreParentGroups` starts afresh from this group.
class CanvasGroup : public Component {
    VELOX_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace velox
