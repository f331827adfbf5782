#pragma once

#include "engine/core/component.h"

namespace velox {

/// The ears of the game, usually on player 1's camera. The first live listener is the
/// one heard from. It also carries the game's master volume (0..1), which lives in the
/// audio service when there is one.
class AudioListener : public Component {
    VELOX_COMPONENT(AudioListener)
public:
    float masterVolume() const;
    /// Clamped to 0..1; heard at once.
    void setMasterVolume(float volume);

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    float m_volume = 1; ///< used when the engine has no audio service
};

} // namespace velox
