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
    /// Shown over the start line, widened to the road (a template, e.g. the props' start
    /// gantry: made for a 12 m road, standing on the ground at its origin); none: nothing.
    velox::Object* startGantry = nullptr;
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
    /// The walls' surface against the cars (contact friction and bounce, see Collider).
    float wallFriction = 0;
    float wallRestitution = 0.15f;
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
    /// How the track looks (pictures under the content folder, tinted by the colours).
    std::string roadTexture = "textures/asphalt.png";
    glm::vec4 roadColour{1.f};
    std::string wallTexture = "textures/barrier.png";
    glm::vec4 wallColour{1.f};
    /// Grass, its tint varying between the two colours across the ground and up the hills.
    std::string groundTexture = "textures/grass.png";
    glm::vec4 groundColourA{1.f, 1.f, 1.f, 1.f};
    glm::vec4 groundColourB{0.72f, 0.80f, 0.66f, 1.f};
    /// Kerbs lie along both edges wherever the road turns tighter than this, metres of
    /// radius, and a few metres either side.
    float kerbRadius = 60;
    float kerbWidth = 0.9f;
    glm::vec4 kerbColourA{0.85f, 0.1f, 0.08f, 1.f};
    glm::vec4 kerbColourB{0.95f, 0.95f, 0.95f, 1.f};
    /// The hills that close the horizon: how far beyond the track they begin to rise,
    /// over how many metres, and how tall they grow.
    float hillsFrom = 45;
    float hillsBand = 120;
    float hillsHeight = 30;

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
    /// Only for the eye: kerbs in the bends and the chequered start line.
    void buildMarkings(const std::vector<Sample>& samples);
    velox::Object& place(const std::string& name, const Sample& s, float lateral, float lift = 0);

    bool m_built = false;
};
