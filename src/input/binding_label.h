#pragma once

#include <string>

/// A stored binding as a player reads it on the controls page: a key by its name with
/// the words apart ("Up Arrow", "Left Shift", "1" for the digit key "Alpha1"), a pad
/// input by what it is on the pad ("Left stick X", "Right trigger", "A / Cross"), with
/// the pad's number when it is not the player's own pad, and "-" for no binding.
/// Anything else is shown as stored.
std::string BindingLabel(const std::string& stored, int player);
