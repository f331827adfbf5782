#pragma once

namespace velox {

class Engine;
struct AppOptions;
struct Platform;

/// `velox race`: writes the race choices of the command line into the store as the
/// menus would, loads the track and runs the race. Headless, every frame is one physics
/// step and the race runs as fast as the machine allows until every car has finished
/// (or --max-seconds of game time ran out); it prints one progress line on stderr at
/// most a few times a second and then the results rows on stdout ("1  P1  1:02:340"),
/// or with --json one object. In a window the race goes on until the player quits.
/// The options are listed by raceOptionsUsage(). Returns the exit status: 0 when the
/// race ended (or after the --frames asked for), 3 when --max-seconds ran out first, 1
/// for bad options or a track that cannot be raced (one line on stderr says why), 130
/// or 143 after Ctrl-C or SIGTERM.
int runRaceCommand(Engine& engine, AppOptions& options, Platform& platform);

} // namespace velox
