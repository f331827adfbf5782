#pragma once

#include "engine/core/behaviour.h"

namespace velox {
class RectTransform;
class Text;
} // namespace velox

class CarController;

/// A player's speedometer: their car's speed in km/h as digits, and a bar that fills
/// from the left up to `fullScaleKmh`. The speed is the car body's, eased toward at
/// `response` per second so the digits read steadily over the bumps of the road; while
/// the car is paused the reading holds.
class Speedometer : public velox::Behaviour {
    VELOX_COMPONENT(Speedometer)
public:
    /// Whose car: 1 or 2 (grid slot + 1), taken from the race manager's car list.
    int playerNumber = 1;
    velox::Text* txt_Speed = nullptr;
    /// The bar's filling: its right edge is moved to the speed's share of the full scale.
    velox::RectTransform* rect_Bar = nullptr;
    float fullScaleKmh = 140;
    /// Per second; 0 shows every change at once.
    float response = 12;

    void onFrame() override;
    bool onlyShows() const override { return true; }

    /// Speed shown, km/h.
    float shownKmh() const { return m_shownKmh; }

    /// km/h of a speed in metres a second.
    static float Kmh(float metresPerSecond) { return metresPerSecond * 3.6f; }
    /// The bar's share (0..1) at this speed.
    static float BarFill(float kmh, float fullScaleKmh);

private:
    CarController* car() const;
    float m_shownKmh = 0;
};
