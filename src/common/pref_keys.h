#pragma once

#include <string>
#include <string_view>

/// Every key the game keeps in the preference store, in one place: the menus write the
/// players' choices under these keys and the track scene reads them back, so both sides
/// must spell them alike. Fixed keys are constants; keys built from parts are functions.
/// No other file spells a key. Keys are case-sensitive. An absent key reads as 0, 0.0 or
/// "" unless its comment here says the reader does something else.
namespace PrefKeys {

/// int: 1 while the main menu is being entered from a track scene (written 1 by the race
/// manager, 0 by the launch routine and by the main menu once read).
inline constexpr const char* WeAreOnTrack = "WeAreOnTrack";
/// string: "Arcade" or "TimeTrial".
inline constexpr const char* Which_GameMode = "Which_GameMode";
/// int: number of human players (1 or 2).
inline constexpr const char* HowManyPlayers = "HowManyPlayers";
/// int: 0 Easy, 1 Medium, 2 Expert.
inline constexpr const char* DifficultyChoise = "DifficultyChoise";
/// int: index into the track table of the track shown last; its absence marks the
/// first run.
inline constexpr const char* LastTableLoaded = "LastTableLoaded";
/// int: player 1's last race time in milliseconds.
inline constexpr const char* CurrentScore = "CurrentScore";
/// string: last validated leaderboard name; absent: the name entry shows "-".
inline constexpr const char* LastTimeTrialPlayer = "LastTimeTrialPlayer";
/// float: master volume 0..1; absent reads as 1.0, which the audio manager then writes.
inline constexpr const char* GlobalVolume = "GlobalVolume";
/// int: 1 once the privacy terms were accepted (the consent scene is then skipped).
inline constexpr const char* Accept = "accept";

/// The two game modes as stored under Which_GameMode.
inline constexpr const char* ModeArcade = "Arcade";
inline constexpr const char* ModeTimeTrial = "TimeTrial";
/// The value of a track lock key for an open track.
inline constexpr const char* Unlocked = "Unlocked";

/// Device words of the binding keys.
inline constexpr const char* DeviceDesktop = "Desktop";
inline constexpr const char* DevicePad = "Pad";
/// Action slots of a player's bindings for one device. Validate, Back and Pause are
/// pad-only: their keyboard keys exist but the default writers leave them empty.
inline constexpr int SlotLeft = 0;
inline constexpr int SlotRight = 1;
inline constexpr int SlotAcceleration = 2;
inline constexpr int SlotBreak = 3;
inline constexpr int SlotOther = 4;
inline constexpr int SlotRespawn = 5;
inline constexpr int SlotValidate = 6;
inline constexpr int SlotBack = 7;
inline constexpr int SlotPause = 8;
inline constexpr int ActionCount = 9;
/// Action words of the binding keys, by action slot.
inline constexpr const char* ActionWords[ActionCount] = {"Left", "Right", "Acceleration", "Break", "Other",
                                                         "Respawn", "Validate", "Back", "Pause"};

/// int: index into the slot's car list, "Player_" + slot + "_CarLastSelection". Every
/// slot lists the same cars in the same order; absent, a slot takes the car of its own
/// index (DefaultCarSelection), so a fresh grid holds four different cars.
inline std::string PlayerCarLastSelection(int slot) { return "Player_" + std::to_string(slot) + "_CarLastSelection"; }
inline int DefaultCarSelection(int slot) { return slot; }
/// string: name of the car last shown for the slot, "Player_" + slot + "_Car".
inline std::string PlayerCar(int slot) { return "Player_" + std::to_string(slot) + "_Car"; }
/// string: a track's lock, scene name + "_Lock".
inline std::string Lock(std::string_view sceneName) { return std::string(sceneName) + "_Lock"; }
/// string: a track's leaderboard record, scene name + "_Lead".
inline std::string Lead(std::string_view sceneName) { return std::string(sceneName) + "_Lead"; }
/// string: one binding, "PP_" + player + "_" + device + "_" + action.
inline std::string Binding(int player, std::string_view device, std::string_view action) {
    return "PP_" + std::to_string(player) + "_" + std::string(device) + "_" + std::string(action);
}
/// string: one binding by player (1, 2), device (pad or keyboard) and action slot (0 to 8).
inline std::string BindingBySlot(int player, bool pad, int slot) {
    return Binding(player, pad ? DevicePad : DeviceDesktop, ActionWords[slot]);
}
/// Two players × two devices × nine action slots.
inline constexpr int BindingKeyCount = 2 * 2 * ActionCount;
/// Presence of this key ("PP_1_Desktop_Left") means the bindings were written once;
/// while it exists no other binding key is examined or repaired.
inline std::string BindingsMarker() { return Binding(1, DeviceDesktop, ActionWords[SlotLeft]); }

} // namespace PrefKeys
