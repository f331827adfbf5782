#pragma once

namespace velox {

/// Ctrl-C (SIGINT) and SIGTERM ask the game to stop: the frame loop ends after the
/// frame it is in, the preferences are saved and velox exits with 128 + the signal's
/// number (130, 143). A second signal of the same kind ends the process at once.
void installStopSignals();

/// 0 while nothing asked the game to stop, else the signal's number.
int stopSignal();

/// "SIGINT", "SIGTERM" or "signal N".
const char* stopSignalName(int signal);

} // namespace velox
