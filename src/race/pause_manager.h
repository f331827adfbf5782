#pragma once

#include "engine/core/behaviour.h"

/// Pauses and resumes a race, on the object "PauseManager". The engine's clock never
/// stops: every moving part of the race has its own pause switch, and PauseGame flips
/// them all, so a second call puts the race back as it was.
class PauseManager : public velox::Behaviour {
    VELOX_COMPONENT(PauseManager)
public:
    /// Flips, in this order: the countdown, every car's controller then its AI, every
    /// chase camera, every tagged particle effect (a playing one pauses, any other
    /// plays) and the lap counter.
    void PauseGame();
};
