#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Describe;
}

/// Keeps its object (the race scene's touch-button group) only where touch controls
/// are wanted: on a touch screen or when the player started the game with --touch.
/// Elsewhere the object is hidden as the scene is created, before any first frame, so
/// everything that starts afterwards sees the group as hidden from the beginning.
class ShowWithTouchControls : public velox::Behaviour {
    VELOX_COMPONENT(ShowWithTouchControls)
protected:
    void onCreate() override;
};
