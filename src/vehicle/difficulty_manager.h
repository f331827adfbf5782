#pragma once

#include "engine/core/behaviour.h"

#include <string>
#include <vector>

/// The computer cars' tuning per difficulty, on the race scene's "Game_Manager" object.
/// Each computer car reads its row once, on its first frame (CarAI::initRandomValue).
class DifficultyManager : public velox::Behaviour {
    VELOX_COMPONENT(DifficultyManager)
public:
    /// One difficulty's values. Every list is indexed by computer slot c = playerNumber - 2
    /// (c = 0 for grid slot 1 when the computer drives it, 1 and 2 for slots 2 and 3).
    class _difficulties {
    public:
        /// Added to the car's top speed for the whole race.
        std::vector<float> addGlobalSpeedOffset;
        /// Chance in percent that a draw keeps the best line; then the offset range.
        std::vector<int> waypointSuccesRate;
        std::vector<float> waypointMinTarget;
        std::vector<float> waypointMaxTarget;
        /// Chance that a draw keeps no top-speed offset; then the lower end of that offset.
        std::vector<int> speedSuccesRate;
        std::vector<float> speedOffset;
        /// Chance that a draw keeps no steering-rate offset; then its lower end, deg/s.
        std::vector<int> rotationSuccesRate;
        std::vector<float> rotationOffset;

        static void describe(velox::Describe& d);
    };

    /// Indexed by the stored "DifficultyChoise": 0 Easy, 1 Medium, 2 Expert.
    std::vector<_difficulties> difficulties;

    /// Every computer car reads a row of each of the three difficulties without a test:
    /// a shorter table is a loading error.
    std::string validateLoaded() const override;

    static constexpr int kDifficulties = 3;
    static constexpr int kComputerSlots = 3;
};
