#pragma once

class CarController;
class Game_Manager;

/// A car is driven by the computer when its own CarAI is on; the players' cars have
/// theirs off, also while an autopilot drives them.
bool driverIsComputer(const CarController& car);

/// The computer takes the players' seats: every player's car of the race manager's grid
/// that has no autopilot yet gets one (CarAI::AttachAutopilot). The cars stay the
/// players' cars for the score, the labels and the end of the race. Safe to call every
/// frame: a car is seated once. Returns how many autopilots were added.
int seatAutopilots(Game_Manager& manager);
