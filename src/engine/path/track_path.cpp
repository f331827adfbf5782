/*
 * Measures a closed loop of waypoints and answers position, direction, roll and width queries at a
 * distance along it. Queries go through wrap, which refreshes the cached world points and
 * cumulative distances before reducing the distance to one lap. A binary search then finds the
 * segment, and the values at its ends are blended. Because the cache is mutable and rebuilt inside
 * const queries, even reads change shared state.
 */
#include "engine/path/track_path.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace velox {

namespace {

// Hashes the version and address of this transform and each ancestor, so moving a parent or
// hanging the object under another one changes the key as well.
std::uint64_t placementKey(const Transform& from) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* t = &from; t; t = t->parent()) {
        h = (h ^ t->version()) * 1099511628211ull;
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t))) * 1099511628211ull;
    }
    return h;
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the curve between them.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 + (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

} // namespace

void TrackPath::describe(Describe& d) {
    d.field("waypoints", &TrackPath::m_waypoints);
    d.field("straightSegments", &TrackPath::m_straightSegments);
    d.field("banking", &TrackPath::m_banking).range(-60, 60);
    d.field("widths", &TrackPath::m_widths).range(1, 100);
}

// An empty result means the lists are acceptable. The setters don't run this check, so rollAt and
// widthAt compare the sizes again.
std::string TrackPath::validateLoaded() const {
    const std::pair<const char*, const std::vector<float>*> lists[] = {{"banking", &m_banking}, {"widths", &m_widths}};
    for (const auto& [name, values] : lists)
        if (!values->empty() && values->size() != m_waypoints.size())
            return fmt::format("\"{}\" has {} values for {} waypoints: give one per waypoint, or none", name,
                               values->size(), m_waypoints.size());
    return {};
}

void TrackPath::setWaypoints(std::vector<glm::vec3> waypoints) {
    for (const glm::vec3& w : waypoints)
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) {
            if (Engine* e = engine()) e->log().warning("TrackPath on '{}': refused a non-finite waypoint", object().name());
            return;
        }
    m_waypoints = std::move(waypoints);
    // Makes the next refresh rebuild even if the new list matches the old one in size and storage.
    ++m_dataVersion;
}

void TrackPath::refresh() const {
    const std::uint64_t key = placementKey(transform());
    // Data files fill the list directly, so its size and storage count as a change too.
    if (key == m_cacheKey && m_cachedDataVersion == m_dataVersion && m_cachedCount == m_waypoints.size() &&
        m_cachedData == m_waypoints.data())
        return;
    m_cacheKey = key;
    m_cachedDataVersion = m_dataVersion;
    m_cachedCount = m_waypoints.size();
    m_cachedData = m_waypoints.data();
    const glm::mat4 m = transform().localToWorldMatrix();
    m_world.clear();
    for (const glm::vec3& w : m_waypoints) {
        const glm::vec3 p(m * glm::vec4(w, 1.f));
        // A point that the transform makes non-finite keeps its local coordinates, so it can't
        // spoil the distances.
        m_world.push_back(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) ? p : w);
    }
    // One entry more than there are points: a square with sides of 10 gives 0, 10, 20, 30, 40. An
    // empty path gets a single 0.
    m_cumulative.assign(m_world.size() + 1, 0.f);
    double total = 0;
    for (std::size_t i = 0; i < m_world.size(); ++i) {
        m_cumulative[i] = static_cast<float>(total);
        total += glm::distance(m_world[i], m_world[(i + 1) % m_world.size()]);
    }
    m_cumulative[m_world.size()] = static_cast<float>(total);
}

float TrackPath::length() const {
    refresh();
    return m_cumulative.empty() ? 0.f : m_cumulative.back();
}

// Needs a refreshed, non-empty path and a wrapped distance. On a square with sides of 10, d = 25
// finds 30 as the first larger entry, so i = 2 and t = 0.5. Leaving the total out of the search
// keeps i + 1 within the list.
glm::vec3 TrackPath::interpolate(float d) const {
    const std::size_t n = m_world.size();
    // Segment i runs from waypoint i to waypoint i+1 (the last one closes the loop).
    const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end() - 1, d);
    std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - m_cumulative.begin()) - 1));
    const float segment = m_cumulative[i + 1] - m_cumulative[i];
    const float t = segment > 0 ? std::clamp((d - m_cumulative[i]) / segment, 0.f, 1.f) : 0.f;
    const glm::vec3& p1 = m_world[i];
    const glm::vec3& p2 = m_world[(i + 1) % n];
    if (m_straightSegments) return p1 + (p2 - p1) * t;
    return catmullRom(m_world[(i + n - 1) % n], p1, p2, m_world[(i + 2) % n], t);
}

bool TrackPath::wrap(float distance, float& wrapped) const {
    refresh();
    if (m_world.empty()) return false;
    const float total = m_cumulative.back();
    if (!(total > 0) || !std::isfinite(distance)) return false;
    // fmod keeps the sign of the distance: with a length of 40, 45 becomes 5, while -5 stays -5
    // and is lifted to 35.
    wrapped = std::fmod(distance, total);
    if (wrapped < 0) wrapped += total;
    if (wrapped >= total) wrapped = 0; // rounding of a tiny negative remainder
    return true;
}

glm::vec3 TrackPath::positionAt(float distance) const {
    float d = 0;
    // wrap has already refreshed the cache, so m_world is current even when it returns false.
    if (!wrap(distance, d)) return m_world.empty() ? transform().position() : m_world.front();
    return interpolate(d);
}

RoutePoint TrackPath::routePoint(float distance) const {
    RoutePoint r;
    r.position = positionAt(distance);
    const glm::vec3 ahead = positionAt(distance + kDirectionLookAhead);
    const glm::vec3 delta = ahead - r.position;
    const float len = glm::length(delta);
    if (len > 1e-6f) {
        r.direction = delta / len;
    } else if (m_world.size() >= 2) {
        // Standing on coincident points: fall back to the segment's own direction.
        const float total = length();
        float d = total > 0 ? std::fmod(distance, total) : 0.f;
        if (d < 0) d += total;
        const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end() - 1, d);
        std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - m_cumulative.begin()) - 1));
        const glm::vec3 seg = m_world[(i + 1) % m_world.size()] - m_world[i];
        // If this segment is too short as well, the default +z direction stays.
        if (glm::length(seg) > 1e-6f) r.direction = glm::normalize(seg);
    }
    return r;
}

// Leaves i and t untouched on failure. The easing turns a quarter of the way into 0.15625 and
// keeps the halfway point at 0.5.
bool TrackPath::segmentAt(float distance, std::size_t& i, float& t) const {
    float d = 0;
    if (!wrap(distance, d)) return false;
    const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end() - 1, d);
    i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - m_cumulative.begin()) - 1));
    const float segment = m_cumulative[i + 1] - m_cumulative[i];
    t = segment > 0 ? std::clamp((d - m_cumulative[i]) / segment, 0.f, 1.f) : 0.f;
    t = t * t * (3.f - 2.f * t); // level at each waypoint, so the road has no kinks
    return true;
}

// Reads m_world without refreshing it, so the caller must do that first. Each turn is the sine of
// the heading change in the xz plane, or 0 where a neighbouring segment has no horizontal length.
// Below 0.02 the two neighbours' turns are added at half weight; an exact 0 counts as +1.
float TrackPath::turnSide(std::size_t i) const {
    const std::size_t n = m_world.size();
    auto turn = [&](std::size_t k) {
        const glm::vec3 in = m_world[k % n] - m_world[(k + n - 1) % n];
        const glm::vec3 out = m_world[(k + 1) % n] - m_world[k % n];
        const float lengths = glm::length(glm::vec2(in.x, in.z)) * glm::length(glm::vec2(out.x, out.z));
        return lengths > 1e-6f ? (in.z * out.x - in.x * out.z) / lengths : 0.f; // +: turning right
    };
    const float here = turn(i);
    const float around = std::abs(here) > 0.02f ? here : here + 0.5f * (turn(i + n - 1) + turn(i + 1));
    return around < 0 ? -1.f : 1.f;
}

float TrackPath::rollAt(float distance) const {
    std::size_t i = 0;
    float t = 0;
    // The size check comes first so that i is a valid index into the list, and segmentAt refreshes
    // the points turnSide reads.
    if (m_banking.size() != m_waypoints.size() || m_banking.empty() || !segmentAt(distance, i, t)) return 0.f;
    // Signed at each waypoint first, so the roll eases through level between opposite bends.
    const std::size_t j = (i + 1) % m_banking.size();
    // Banking of 10 at two opposite bends gives 10 and -10, hence 0 halfway.
    const float a = m_banking[i] * turnSide(i), b = m_banking[j] * turnSide(j);
    return a + (b - a) * t;
}

float TrackPath::widthAt(float distance, float fallback) const {
    std::size_t i = 0;
    float t = 0;
    if (m_widths.size() != m_waypoints.size() || m_widths.empty() || !segmentAt(distance, i, t)) return fallback;
    const float a = m_widths[i], b = m_widths[(i + 1) % m_widths.size()];
    // Widths of 8 and 12 give 8.625 a quarter of the way along, because t is eased.
    return a + (b - a) * t;
}

} // namespace velox
