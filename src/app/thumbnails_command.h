#pragma once

namespace velox {
class Engine;
struct Platform;

/// `velox thumbnails`: renders every track of the build list from above, with its grid
/// of cars, and writes the picture the menus show for it into the content folder
/// (pictures/<scene name in lower case>.png). Needs a window (a display or Xvfb).
/// Returns the exit status.
int runThumbnailsCommand(Engine& engine, Platform& platform);

} // namespace velox
