#pragma once

#include <string>
#include <vector>

namespace velox {

/// The whole program behind main(): parses the command line and runs the game or a
/// sub-command. Returns the process exit status.
int runVelox(const std::vector<std::string>& args);

} // namespace velox
