#pragma once

#include "engine/core/behaviour.h"
#include "race/track_section.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velox {
class Object;
class TrackPath;
} // namespace velox

/// Builds a track scene's road from its closed path ("Track_Path") when the scene is
/// created: the road surface, a wall tagged "Wall" on each side, the ground, checkpoints
/// every few metres facing the way of travel, respawn zones beside the walls and below
/// the ground, the start line across the road, the four start positions in a staggered
/// grid behind it and each car's path markers. Designers author only the path and the
/// objects that other behaviours refer to (the start line with its lap counter).
class TrackBuilder : public velox::Behaviour {
    VELOX_COMPONENT(TrackBuilder)
public:
    /// The path to build along; the object "Track_Path" when not set.
    velox::TrackPath* path = nullptr;
    /// The start-line trigger ("StartLine_lapCounter"), placed across the road at
    /// `startLineDistance`.
    velox::Object* startLine = nullptr;
    /// Where the start line stands along the path, metres. A car's lap count rises as its
    /// distance passes the path's start, and the start line must see the new count when
    /// the car reaches it, so the line stands well after the path's start; far enough for
    /// the whole grid to stand after it too, so the cars are ranked in grid order from the
    /// first frame.
    float startLineDistance = 32;
    /// Metres; the path's own `widths`, where it has them, take its place.
    float roadWidth = 12;
    float wallHeight = 1.2f;
    float wallThickness = 0.6f;
    /// Length of the straight pieces the road is built from, metres.
    float segmentLength = 2;
    float checkpointSpacing = 20;
    /// Distance from the start line to the first grid slot, and between slots, metres.
    float gridFirstGap = 8;
    float gridSpacing = 7;
    /// How far ahead of its grid slot each car's path marker starts, metres.
    float markerAhead = 6;
    float respawnZoneWidth = 14;
    float respawnZoneLength = 20;
    /// Layer of the road, walls and ground (the cars' wheel rays look for it).
    int roadLayer = 0;
    glm::vec4 roadColour{0.24f, 0.24f, 0.26f, 1.f};
    glm::vec4 wallColour{0.85f, 0.15f, 0.12f, 1.f};
    glm::vec4 groundColourA{0.30f, 0.55f, 0.25f, 1.f};
    glm::vec4 groundColourB{0.27f, 0.50f, 0.22f, 1.f};

    void onCreate() override;
    /// A track needs its "Track_Path" with enough waypoints to build anything.
    std::string validateLoaded() const override;

    /// Whether the track was built (false when the path is missing or too short).
    bool built() const { return m_built; }

private:
    using Sample = TrackSection;
    Sample sampleAt(float distance) const;
    /// Whether the track is drawn: a headless run (the null renderer, or none) builds no
    /// meshes for the eye.
    bool shown() const;
    void buildRoad(const std::vector<Sample>& samples);
    void buildWalls(const std::vector<Sample>& samples);
    void buildGround(const std::vector<Sample>& samples);
    void buildCheckpoints(float length);
    void buildRespawnZones(const std::vector<Sample>& samples, float length);
    void buildStart();
    velox::Object& place(const std::string& name, const Sample& s, float lateral, float lift = 0);

    bool m_built = false;
};
