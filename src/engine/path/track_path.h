#pragma once

#include "engine/core/component.h"
#include "engine/path/route_point.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace velox {

/// A closed path through waypoints: the line the cars follow and measure their progress
/// along. Waypoints are in the object's own coordinates (an object at the origin with no
/// rotation or scale makes them world points); the path runs through them in order and
/// from the last back to the first.
///
/// Distances are measured along the straight segments between waypoints, so the length is
/// the sum of those segments, closing segment included. Positions are smoothed through the
/// neighbouring waypoints (Catmull–Rom) unless `straightSegments` is set.
///
/// Optional per-waypoint lists describe the road laid along the path: `banking` (degrees,
/// positive raises the outer edge of the turn at that waypoint, whichever way it turns)
/// and `widths` (metres). Each is empty or holds one value per waypoint (another length
/// is a loading error); between waypoints the values ease from one to the next.
class TrackPath : public Component {
    VELOX_COMPONENT(TrackPath)
public:
    /// How far ahead the direction of a route point is measured, metres.
    static constexpr float kDirectionLookAhead = 0.1f;

    const std::vector<glm::vec3>& waypoints() const { return m_waypoints; }
    /// Non-finite waypoints are refused (logged) and the path is left as it was.
    void setWaypoints(std::vector<glm::vec3> waypoints);
    int waypointCount() const { return static_cast<int>(m_waypoints.size()); }
    bool straightSegments() const { return m_straightSegments; }
    void setStraightSegments(bool straight) { m_straightSegments = straight; }

    const std::vector<float>& banking() const { return m_banking; }
    void setBanking(std::vector<float> degrees) { m_banking = std::move(degrees); }
    const std::vector<float>& widths() const { return m_widths; }
    void setWidths(std::vector<float> metres) { m_widths = std::move(metres); }
    /// The road's roll at `distance` in degrees about the direction of travel, positive
    /// lifting the left edge (a right-hand bend banked the usual way); 0 without banking.
    float rollAt(float distance) const;
    /// The road's width at `distance` in metres, or `fallback` without widths.
    float widthAt(float distance, float fallback) const;
    std::string validateLoaded() const override;

    /// Length of the closed loop in metres (0 with fewer than two distinct waypoints).
    float length() const;
    /// Position at `distance` metres along the loop (taken modulo the length; negative
    /// distances count back from the start) and the unit direction toward the position
    /// kDirectionLookAhead further on. With no waypoints: the object's position, facing +z;
    /// with a zero length: the first waypoint.
    RoutePoint routePoint(float distance) const;
    /// Position only.
    glm::vec3 positionAt(float distance) const;

private:
    /// World waypoints and cumulative distances, refreshed when the data or the object's
    /// placement changed.
    void refresh() const;
    glm::vec3 interpolate(float wrappedDistance) const;
    /// Wraps a distance into [0, length); false when the path has no length.
    bool wrap(float distance, float& wrapped) const;
    /// The segment at a distance and how far along it, eased (level at both ends); false
    /// when the path has no length.
    bool segmentAt(float distance, std::size_t& segment, float& eased) const;
    /// Whether the path turns right (+1) or left (-1) at waypoint i, looking at its
    /// neighbours when it runs straight there.
    float turnSide(std::size_t i) const;

    std::vector<glm::vec3> m_waypoints;
    bool m_straightSegments = false;
    std::vector<float> m_banking;
    std::vector<float> m_widths;

    mutable std::vector<glm::vec3> m_world;
    mutable std::vector<float> m_cumulative; ///< distance at each waypoint, then the total
    mutable std::uint64_t m_cacheKey = 0;
    mutable std::size_t m_cachedCount = 0;
    mutable const glm::vec3* m_cachedData = nullptr;
    std::uint64_t m_dataVersion = 1;
    mutable std::uint64_t m_cachedDataVersion = 0;
};

} // namespace velox
