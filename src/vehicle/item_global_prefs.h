#pragma once

#include "common/flag.h"

#include <vector>

namespace velox {
class Describe;
class Object;
} // namespace velox

/// Project settings. Only b_TestMode and Canvas_TestMode are used by the game; the two
/// lists are authoring data.
class ItemGlobalPrefs {
public:
    /// The track scene is played on its own with the cars the designer placed in it.
    bool b_TestMode = false;
    std::vector<velox::Object*> list_Cars;
    std::vector<Flag> list_playerType;
    /// Screen template of the overlay shown in test mode (may be empty).
    velox::Object* Canvas_TestMode = nullptr;

    static void describe(velox::Describe& d);
};
