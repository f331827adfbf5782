#pragma once

#include <string>

namespace velox {
class PreferenceStore;
}

class DefaultInputsValues;

/// The built-in default binding of one player (1 or 2), device ("Desktop" or "Pad")
/// and action slot (0 to 8); "" for no binding.
std::string BuiltInDefaultBinding(int player, bool pad, int slot);

/// Writes all 36 binding keys from the built-in table, in the order player 1 pad,
/// player 1 keyboard, player 2 pad, player 2 keyboard, each slot 0 to 8.
void WriteBuiltInDefaultBindings(velox::PreferenceStore& store);

/// Writes all 36 binding keys from the designer's asset, in the same order. Both "Other"
/// keys and the keyboard Validate, Back and Pause keys are always written empty. An
/// entry the asset lacks is written empty (the asset should hold two players of nine).
void WriteDefaultBindingsFromAsset(velox::PreferenceStore& store, const DefaultInputsValues& asset);
