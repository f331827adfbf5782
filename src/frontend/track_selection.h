#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class Object;
class Text;
} // namespace velox
class CarSelection;

/// Sets the car page up for the chosen mode and number of players when the player goes
/// back to it from the track page.
class TrackSelection : public velox::Behaviour {
    VELOX_COMPONENT(TrackSelection)
public:
    /// Displays of grid slots 2 to 4: shown in Arcade, hidden in Time Trial.
    velox::Object* J2 = nullptr;
    velox::Object* J3 = nullptr;
    velox::Object* J4 = nullptr;
    CarSelection* carSelection = nullptr;
    /// The Time Trial button: solo play only.
    velox::Object* button_Trial = nullptr;
    /// Second slot's caption: "CPU" solo, "P2" with two players.
    velox::Text* TextPlayer2 = nullptr;
    /// The second player's car arrows.
    velox::Object* Buttons_Choose_Car = nullptr;

    void BackFromTrackSelection();
};
