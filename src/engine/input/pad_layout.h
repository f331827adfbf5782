#pragma once

namespace velox {

/// How every connected pad appears to the game: ten axes (1–10) and twenty buttons
/// (0–19). Controllers that SDL's controller database knows use this fixed layout; other
/// joysticks show their raw axes (then their first hat as two more axes) and raw buttons
/// in the order the device reports them. Inputs beyond ten axes or twenty buttons are
/// ignored.
///
/// Axes read −1..1 and exactly ±1 at full travel; y axes read −1 up and +1 down.
/// Triggers read 0 released to exactly 1 fully pressed.
namespace PadAxis {
constexpr int LeftStickX = 1;
constexpr int LeftStickY = 2;
constexpr int RightStickX = 3;
constexpr int RightStickY = 4;
constexpr int LeftTrigger = 5;
constexpr int RightTrigger = 6;
constexpr int DpadX = 7;
constexpr int DpadY = 8;
constexpr int Count = 10;
} // namespace PadAxis

namespace PadButton {
constexpr int DpadUp = 0;
constexpr int DpadDown = 1;
constexpr int DpadLeft = 2;
constexpr int DpadRight = 3;
constexpr int LeftShoulder = 4;
constexpr int RightShoulder = 5;
/// The triggers pushed past half travel, as buttons.
constexpr int LeftTrigger = 6;
constexpr int RightTrigger = 7;
constexpr int Back = 8;
constexpr int Start = 9;
constexpr int LeftStick = 10;
constexpr int RightStick = 11;
constexpr int Guide = 12;
/// Share / capture / microphone button.
constexpr int Misc = 13;
constexpr int Paddle1 = 14;
constexpr int Paddle2 = 15;
/// Face buttons by position: A / cross, B / circle, X / square, Y / triangle.
constexpr int South = 16;
constexpr int East = 17;
constexpr int West = 18;
constexpr int North = 19;
constexpr int Count = 20;
} // namespace PadButton

/// Our axis for an SDL game-controller axis (SDL_GameControllerAxis value), 0 for none.
int padAxisForControllerAxis(int controllerAxis);
/// Our button for an SDL game-controller button (SDL_GameControllerButton value), −1 for none.
int padButtonForControllerButton(int controllerButton);
/// A raw controller axis value (−32768..32767) as our reading: sticks −1..1 with exactly
/// ±1 at the ends, triggers 0..1.
float padAxisValue(int controllerAxis, int raw);

} // namespace velox
