#pragma once

#include <string>
#include <vector>

namespace velox {
class Describe;
}

/// One player's default bindings, by action slot (0 Left … 8 Pause).
class _ListOfInputs {
public:
    std::vector<std::string> Desktop;
    std::vector<std::string> Gamepad;

    static void describe(velox::Describe& d);
};
