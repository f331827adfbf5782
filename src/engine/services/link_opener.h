#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velox {

/// True for a link the game may hand to the desktop: "http://" or "https://" (any case)
/// followed by a host, with no spaces or control characters.
bool isOpenableLink(std::string_view url);

/// Starts a program found on PATH with these arguments (argv[0] is the program), without
/// a shell and without waiting for it. Returns the process id, or -1 when it could not
/// be started.
int spawnDetached(const std::vector<std::string>& argv);

/// Collects finished children started by spawnDetached (never blocks).
void reapChildren(std::vector<int>& pids);

} // namespace velox
