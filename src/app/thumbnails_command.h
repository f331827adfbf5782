#pragma once

#include <string>
#include <vector>

namespace velox {
class Engine;
struct AppOptions;
struct Platform;

/// What `velox render-thumbnails` is asked for: the tracks to render by scene name
/// (any case), every track of the build list when empty.
struct ThumbnailOptions {
    std::vector<std::string> tracks;
};

/// Reads the command's own arguments (`--track NAME`, repeatable); "" or the problem.
std::string parseThumbnailOptions(const std::vector<std::string>& args, ThumbnailOptions& out);

/// The two file names the command writes for a track, in the content folder:
/// pictures/<scene name in lower case>_preview.png and ..._background.png.
std::string trackPreviewFile(const std::string& sceneName);
std::string trackBackgroundFile(const std::string& sceneName);

/// `velox render-thumbnails` (also `velox thumbnails`): renders the track selection's two
/// pictures of each track from the track itself, with its grid of cars: the preview, an
/// overview of the whole circuit, and the background, a low view along the start
/// straight. Needs a window (a display or Xvfb). Returns the exit status.
int runThumbnailsCommand(Engine& engine, const AppOptions& options, Platform& platform);

} // namespace velox
