#pragma once

#include "engine/core/behaviour.h"
#include "race/minimap_fit.h"

#include <glm/glm.hpp>

#include <vector>

namespace velox {
class Disc;
class Polyline;
class RectTransform;
class TrackPath;
} // namespace velox

/// A player's map of the track: the line of the track path ("Track_Path") drawn from
/// above with a tick across it where the path starts (the start line), and a dot for
/// every car of the race where it is now. The dots are the scene's,
/// one per grid slot; the player's own dot is drawn larger and above the others so it
/// stands out. The map fills the rectangle of this object.
class Minimap : public velox::Behaviour {
    VELOX_COMPONENT(Minimap)
public:
    /// Whose map: 1 or 2 (grid slot + 1).
    int playerNumber = 1;
    /// Every line that draws the track (an outline under the road, say); each gets the
    /// same points.
    std::vector<velox::Polyline*> list_TrackLines;
    /// The tick across the track at the start of the path, `startLineWidth` metres long.
    velox::Polyline* line_StartLine = nullptr;
    float startLineWidth = 24;
    /// The cars' dots by grid slot; a slot without a car hides its dot.
    std::vector<velox::Disc*> list_CarDots;
    /// Dot sizes, canvas units.
    float dotSize = 22;
    float playerDotSize = 34;
    /// Room left free along each edge, as a fraction of the map's height.
    float margin = 0.08f;
    /// How many points of the path the line is drawn through.
    int pathSamples = 160;
    /// The track path; found on "Track_Path" when not set.
    velox::TrackPath* Track = nullptr;

    void onStart() override;
    void onFrame() override;
    bool onlyShows() const override { return true; }

    const MinimapFit& fit() const { return m_fit; }

private:
    /// Refits the map to the path for the rectangle's shape now and redraws the lines.
    void drawTrack(float aspect);
    float aspect() const;

    std::vector<glm::vec3> m_path;
    MinimapFit m_fit;
    float m_fittedAspect = 0;
};
