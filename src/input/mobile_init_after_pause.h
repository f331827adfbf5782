#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Describe;
class Object;
} // namespace velox

/// Brings the touch-button group back when play resumes after the pause menu, but only
/// if the group was showing when the scene started (a desktop game never grows buttons).
class MobileInitAfterPause : public velox::Behaviour {
    VELOX_COMPONENT(MobileInitAfterPause)
public:
    /// The touch-button group ("Canvas_MobileButtons"), set in the scene. Not owned.
    velox::Object* MobileInputCanvas = nullptr;
    /// The group was active when this behaviour started.
    bool b_MobileInputActivated = false;

    /// Shows the group again if it was showing at the start; called by the pause menu's
    /// resume control.
    void ActivateMobileInput();

protected:
    void onStart() override;
};
