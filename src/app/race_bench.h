#pragma once

namespace velox {

struct AppOptions;

/// `velox bench race [--races N] [--difficulty LEVEL] [--track NAME] [--laps N] [--jobs N|all] [--memory]`:
/// runs N seeded headless races with the autopilot (200 per difficulty by default, every
/// difficulty unless one is named), each in a fresh engine with a store in memory, in
/// this process or (--jobs) in that many processes side by side, and prints completion,
/// difficulty and speed figures as a table: the speed of one core and of the whole batch
/// (the same races give the same figures whatever the processes). A progress line on
/// stderr shows how far it is. --memory prints the resident size after race 10 and after
/// the last race and fails when it grew by more than 5 %. Returns the exit status.
int runRaceBench(const AppOptions& options);

} // namespace velox
