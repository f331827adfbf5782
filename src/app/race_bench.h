#pragma once

namespace velox {

struct AppOptions;

/// `velox bench race [--races N] [--difficulty LEVEL] [--track NAME]`: runs N seeded
/// headless races with the autopilot (200 per difficulty by default, every difficulty
/// unless one is named) in this process, each in a fresh engine with a store in memory,
/// and prints completion, difficulty and speed figures as a table. A progress line on
/// stderr shows how far it is. Returns the exit status.
int runRaceBench(const AppOptions& options);

} // namespace velox
