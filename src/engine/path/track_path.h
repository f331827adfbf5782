#pragma once

#include "engine/core/component.h"
#include "engine/path/route_point.h"

#include <glm/glm.hpp>

#include <cstdint>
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

    std::vector<glm::vec3> m_waypoints;
    bool m_straightSegments = false;

    mutable std::vector<glm::vec3> m_world;
    mutable std::vector<float> m_cumulative; ///< distance at each waypoint, then the total
    mutable std::uint64_t m_cacheKey = 0;
    mutable std::size_t m_cachedCount = 0;
    mutable const glm::vec3* m_cachedData = nullptr;
    std::uint64_t m_dataVersion = 1;
    mutable std::uint64_t m_cachedDataVersion = 0;
};

} // namespace velox
