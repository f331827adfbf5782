#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Slider;
class Toggle;
} // namespace velox

/// The game's master volume: restored from the store when the scene starts, applied to
/// the audio listener, and kept in step with the settings page's volume slider and
/// sound toggle (both optional).
class AudioManager : public velox::Behaviour {
    VELOX_COMPONENT(AudioManager)
public:
    /// Master volume, 0..1.
    float volume = 0;
    velox::Slider* tmpSliderVolume = nullptr;
    velox::Toggle* tmpToggleEnebleAudio = nullptr;

    void onCreate() override;

    /// The volume slider moved to `newVolume` (0..1).
    void ChangeGlobalVolume(float newVolume);
    /// Sound on (0.5, not the level before muting) or off (0).
    void MuteUnmuteAudio(bool newAudioState);

private:
    void applyToListener();
};
