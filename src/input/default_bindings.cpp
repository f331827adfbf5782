/*
 * Fills the preference store with default bindings for two players, from the tables here or from a
 * designer's asset. Both writers store a string for every slot, empty ones included, so an older
 * binding is overwritten and never survives beside the new set.
 */
#include "input/default_bindings.h"

#include "engine/prefs/preference_store.h"
#include "input/default_inputs_values.h"
#include "common/pref_keys.h"

namespace {

constexpr int kOther = PrefKeys::SlotOther;
// From this slot on, the asset writer leaves the keyboard unbound; this relies on Validate, Back
// and Pause being the last slots.
constexpr int kFirstPadOnlySlot = PrefKeys::SlotValidate;

// By action slot: Left, Right, Acceleration, Break, Other, Respawn, Validate, Back, Pause.
constexpr const char* kPad[2][PrefKeys::ActionCount] = {
    {"Joystick1Axis1", "Joystick1Axis1", "Joystick1Axis6", "Joystick1Axis5", "", "Joystick1Button19",
     "Joystick1Button16", "Joystick1Button17", "Joystick1Button9"},
    {"Joystick2Axis1", "Joystick2Axis1", "Joystick2Axis6", "Joystick2Axis5", "", "Joystick2Button19",
     "Joystick2Button16", "Joystick2Button17", "Joystick2Button9"},
};
// Columns follow the same slot order as the pad table.
constexpr const char* kDesktop[2][PrefKeys::ActionCount] = {
    {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "", "H", "", "", ""},
    {"S", "F", "E", "D", "", "C", "", "", ""},
};

// Covers a list that is too short; the slot itself must not be negative.
std::string entry(const std::vector<std::string>& list, int slot) {
    return slot < static_cast<int>(list.size()) ? list[slot] : std::string();
}

} // namespace

std::string BuiltInDefaultBinding(int player, bool pad, int slot) {
    // The check must precede the table lookup, which counts players from 0: player 2, keyboard,
    // slot 2 reads kDesktop[1][2], "E", while player 3 gives an empty string.
    if (player < 1 || player > 2 || slot < 0 || slot >= PrefKeys::ActionCount) return {};
    return pad ? kPad[player - 1][slot] : kDesktop[player - 1][slot];
}

void WriteBuiltInDefaultBindings(velox::PreferenceStore& store) {
    for (int player = 1; player <= 2; ++player) {
        for (int slot = 0; slot < PrefKeys::ActionCount; ++slot)
            store.setString(PrefKeys::BindingBySlot(player, true, slot),
                            BuiltInDefaultBinding(player, true, slot));
        for (int slot = 0; slot < PrefKeys::ActionCount; ++slot)
            store.setString(PrefKeys::BindingBySlot(player, false, slot),
                            BuiltInDefaultBinding(player, false, slot));
    }
}

void WriteDefaultBindingsFromAsset(velox::PreferenceStore& store, const DefaultInputsValues& asset) {
    for (int player = 1; player <= 2; ++player) {
        const std::size_t p = static_cast<std::size_t>(player - 1);
        // Stands in for a player the asset lacks, and must live as long as the reference below. An
        // asset with one entry leaves player 2 without bindings.
        const _ListOfInputs empty;
        const _ListOfInputs& inputs = p < asset.ListOfInputs.size() ? asset.ListOfInputs[p] : empty;
        for (int slot = 0; slot < PrefKeys::ActionCount; ++slot)
            store.setString(PrefKeys::BindingBySlot(player, true, slot),
                            slot == kOther ? std::string() : entry(inputs.Gamepad, slot));
        for (int slot = 0; slot < PrefKeys::ActionCount; ++slot)
            store.setString(PrefKeys::BindingBySlot(player, false, slot),
                            slot == kOther || slot >= kFirstPadOnlySlot ? std::string() : entry(inputs.Desktop, slot));
    }
}
