#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class AudioSource;
class Toggle;
} // namespace velox

class AudioManager;

/// Lets a pad or keyboard player flip sound on and off from the menus: the menu
/// navigation calls it when the pad's Validate button is pressed on the widget "Mute".
class ToggleSoundManager : public velox::Behaviour {
    VELOX_COMPONENT(ToggleSoundManager)
public:
    /// Played on each flip (optional).
    velox::AudioSource* clic = nullptr;
    /// The master volume owner (optional).
    AudioManager* audioListener = nullptr;
    /// The sound on/off toggle that the flip changes (optional).
    velox::Toggle* toggle = nullptr;

    /// Clicks, inverts the toggle and switches sound to match it.
    void GamePadMuteUnMuteSound();
};
