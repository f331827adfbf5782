#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

/// The launch scene: optionally wipes the store (so the next menu start is a first
/// run), shows the title for a while, then opens the main menu.
class InitPage : public velox::Behaviour {
    VELOX_COMPONENT(InitPage)
public:
    /// Seconds of game time before the main menu is loaded.
    float WaitDuration = 2;
    /// Deletes every stored key when the launch scene starts.
    bool ForcePlayerPrefsInitialization = false;

    void onCreate() override;
    void onStart() override;
    velox::Routine F_WaitBeforeLaunchingGame();
};
