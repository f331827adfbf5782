/*
 * Builds a drivable circuit around a path when the object is created: collision, triggers,
 * checkpoints, grid places and, where there is something to draw with, the meshes. onCreate finds
 * the path, cuts the loop into evenly spaced samples and hands that one list to the road, wall,
 * ground, respawn zone and kerb builders, so that their cross sections agree. Checkpoints, zones
 * and grid places also take samples at distances of their own. sampleAt reads `path` directly, so
 * it must be set before the first sample is taken.
 */
#include "race/track_builder.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/path/track_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "race/track_meshes.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
constexpr int kMinimumWaypoints = 3;

// Level unit vector to the right of the way of travel: +z gives +x. A direction straight up or
// down has no right side, and world +x then takes its place instead of a division by zero.
glm::vec3 flatRight(const glm::vec3& direction) {
    glm::vec3 r = glm::cross(kUp, direction);
    r.y = 0;
    const float len = glm::length(r);
    return len > 1e-5f ? r / len : glm::vec3(1, 0, 0);
}

} // namespace

void TrackBuilder::describe(velox::Describe& d) {
    d.field("path", &TrackBuilder::path);
    d.field("startLine", &TrackBuilder::startLine);
    d.field("startGantry", &TrackBuilder::startGantry);
    d.field("startLineDistance", &TrackBuilder::startLineDistance);
    d.field("roadWidth", &TrackBuilder::roadWidth);
    d.field("wallHeight", &TrackBuilder::wallHeight);
    d.field("wallThickness", &TrackBuilder::wallThickness);
    d.field("segmentLength", &TrackBuilder::segmentLength);
    d.field("checkpointSpacing", &TrackBuilder::checkpointSpacing);
    d.field("gridFirstGap", &TrackBuilder::gridFirstGap);
    d.field("gridSpacing", &TrackBuilder::gridSpacing);
    d.field("markerAhead", &TrackBuilder::markerAhead);
    d.field("respawnZoneWidth", &TrackBuilder::respawnZoneWidth);
    d.field("respawnZoneLength", &TrackBuilder::respawnZoneLength);
    d.field("wallFriction", &TrackBuilder::wallFriction).range(0, 10);
    d.field("wallRestitution", &TrackBuilder::wallRestitution).range(0, 1);
    d.field("roadLayer", &TrackBuilder::roadLayer);
    d.field("roadTexture", &TrackBuilder::roadTexture);
    d.field("roadColour", &TrackBuilder::roadColour);
    d.field("wallTexture", &TrackBuilder::wallTexture);
    d.field("wallColour", &TrackBuilder::wallColour);
    d.field("groundTexture", &TrackBuilder::groundTexture);
    d.field("groundColourA", &TrackBuilder::groundColourA);
    d.field("groundColourB", &TrackBuilder::groundColourB);
    d.field("kerbRadius", &TrackBuilder::kerbRadius).range(0);
    d.field("kerbWidth", &TrackBuilder::kerbWidth).range(0, 5);
    d.field("kerbColourA", &TrackBuilder::kerbColourA);
    d.field("kerbColourB", &TrackBuilder::kerbColourB);
    d.field("hillsFrom", &TrackBuilder::hillsFrom).range(0);
    d.field("hillsBand", &TrackBuilder::hillsBand).range(1);
    d.field("hillsHeight", &TrackBuilder::hillsHeight).range(0);
}

// Returns the problem as text, or an empty string when there is none. The path found here stays in
// a local pointer; onCreate looks it up again and also checks its length.
std::string TrackBuilder::validateLoaded() const {
    const velox::TrackPath* p = path;
    if (!p)
        if (velox::Object* o = scene()->find("Track_Path")) p = o->getComponent<velox::TrackPath>();
    if (!p) return "the track has no object \"Track_Path\" with a TrackPath";
    if (p->waypointCount() < kMinimumWaypoints)
        return fmt::format("\"Track_Path\" has {} waypoints; a track needs at least {}", p->waypointCount(), kMinimumWaypoints);
    return {};
}

void TrackBuilder::onCreate() {
    const std::string file = scene()->path().empty() ? scene()->name() : scene()->path();
    if (!path)
        if (velox::Object* o = scene()->find("Track_Path")) path = o->getComponent<velox::TrackPath>();
    if (!path) {
        engine()->log().error("{}: the track has no object \"Track_Path\" with a TrackPath", file);
        return;
    }
    // A path without length would put all samples on one spot, with no road between them.
    if (path->waypointCount() < kMinimumWaypoints || path->length() <= 0) {
        engine()->log().error("{}: \"Track_Path\" has {} waypoints; a track needs at least {}", file,
                              path->waypointCount(), kMinimumWaypoints);
        return;
    }
    const float length = path->length();
    // The number of pieces is rounded, so a piece is only about segmentLength long: 1000 m at 4 m
    // gives 250 pieces. The lower bound of 0.5 prevents a division by zero, and a short loop still
    // gets 8 pieces, which buildMarkings relies on when it wraps its indices.
    const int pieces = std::max(8, static_cast<int>(std::round(length / std::max(0.5f, segmentLength))));
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(pieces));
    // The last sample lies one piece before the end of the loop. The builders join it to sample 0,
    // so a sample at the full length would double the first.
    for (int i = 0; i < pieces; ++i) samples.push_back(sampleAt(length * static_cast<float>(i) / pieces));

    buildRoad(samples);
    buildWalls(samples);
    buildGround(samples);
    buildCheckpoints(length);
    buildRespawnZones(samples, length);
    buildStart();
    if (shown()) buildMarkings(samples);
    m_built = true;
}

// A null renderer counts as no renderer: the collision is the same in both cases, and only the
// work of making meshes is saved.
bool TrackBuilder::shown() const {
    const auto* renderer = engine()->service<velox::Renderer>();
    return renderer && !renderer->isNull();
}

TrackBuilder::Sample TrackBuilder::sampleAt(float distance) const {
    const velox::RoutePoint p = path->routePoint(distance);
    Sample s;
    s.position = p.position;
    s.direction = p.direction;
    s.flatRight = flatRight(p.direction);
    // Level across, following the path up and down hills; then rolled by the banking
    // about the way of travel (a positive roll lifts the left edge). The road turns about
    // its lower edge, which stays at the path's height, so it never sinks into the ground.
    const float rollDegrees = path->rollAt(distance);
    // The order of the factors matters: travel along +z with right at +x gives +y, while the
    // swapped product would point down.
    const glm::vec3 levelUp = glm::normalize(glm::cross(s.direction, s.flatRight));
    // The minus sign makes a positive roll lower the right edge: +x turned about +z by a negative
    // angle tips downwards.
    const glm::quat roll = glm::angleAxis(-glm::radians(rollDegrees), s.direction);
    s.right = glm::normalize(roll * s.flatRight);
    s.up = glm::normalize(roll * levelUp);
    s.halfWidth = path->widthAt(distance, roadWidth) * 0.5f;
    // With a half width of 6 m and a roll of 30 degrees the edges lie 3 m above and below the
    // middle, so the middle is raised by 3 m. The absolute value makes this work for a roll to
    // either side. halfWidth has to be set before this line.
    s.position += levelUp * (s.halfWidth * std::sin(glm::radians(std::abs(rollDegrees))));
    return s;
}

void TrackBuilder::buildRoad(const std::vector<Sample>& samples) {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    for (const Sample& s : samples) {
        // Each sample adds its left edge and then its right one, so sample i owns vertices 2i and
        // 2i + 1; the indices below depend on this order.
        vertices.push_back(s.edge(-1));
        vertices.push_back(s.edge(1));
    }
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < n; ++i) {
        // The remainder closes the loop: with 250 samples the last piece runs from vertex 498 back
        // to vertex 0.
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        // Two triangles a piece, both wound so that their right-hand normal points up from the
        // road.
        indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    velox::Object& road = scene()->createObject("Road");
    road.setLayer(roadLayer);
    auto& collider = road.addComponent<velox::MeshCollider>();
    collider.setMesh(std::move(vertices), std::move(indices));
    collider.setSmoothEdges(true); // a car body that drops onto it slides over the joins
    if (shown()) {
        auto& look = road.addComponent<velox::MeshRenderer>();
        look.setMesh(TrackMeshes::road(samples, roadColour));
        look.setTexture(roadTexture);
    }
}

void TrackBuilder::buildWalls(const std::vector<Sample>& samples) {
    for (int side : {-1, 1}) {
        const float sign = static_cast<float>(side);
        // Collision: an upright strip at the wall's inner face, closed round the loop; the
        // pieces share their edges, so nothing catches at the joins.
        std::vector<glm::vec3> vertices;
        std::vector<int> indices;
        for (const Sample& s : samples) {
            // The strip starts half a metre below the road's edge, which leaves no gap at the foot
            // of the wall. The extra 0.5 in the height makes up for it: a wallHeight of 1 ends 1 m
            // above the road.
            const glm::vec3 base = s.edge(sign) - s.up * 0.5f;
            vertices.push_back(base);
            vertices.push_back(base + s.up * (wallHeight + 0.5f));
        }
        const int n = static_cast<int>(samples.size());
        for (int i = 0; i < n; ++i) {
            const int a = 2 * i, b = 2 * ((i + 1) % n);
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
        velox::Object& wall = scene()->createObject(side < 0 ? "Wall_Left" : "Wall_Right");
        wall.setTag("Wall");
        wall.setLayer(roadLayer);
        auto& collider = wall.addComponent<velox::MeshCollider>();
        collider.setMesh(std::move(vertices), std::move(indices));
        collider.setSmoothEdges(true);
        // A smooth face: a car that meets it at an angle slides along instead of being
        // dragged round into it by the rub of its nose.
        collider.setFriction(wallFriction);
        collider.setRestitution(wallRestitution);
        if (shown()) {
            auto& look = wall.addComponent<velox::MeshRenderer>();
            look.setMesh(TrackMeshes::wall(samples, sign, wallHeight, wallThickness, wallColour));
            look.setTexture(wallTexture);
        }
    }
}

void TrackBuilder::buildGround(const std::vector<Sample>& samples) {
    // The bounds start inside out, so the first edge point replaces both of them.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Sample& s : samples)
        for (float side : {-1.f, 1.f}) {
            lo = glm::min(lo, s.edge(side));
            hi = glm::max(hi, s.edge(side));
        }
    const float margin = 80;
    // The ground reaches 80 m past the road on each side: a track 300 m by 200 m gets ground of
    // 460 m by 360 m.
    const glm::vec2 size(hi.x - lo.x + 2 * margin, hi.z - lo.z + 2 * margin);
    const glm::vec3 centre((lo.x + hi.x) * 0.5f, lo.y - 0.3f, (lo.z + hi.z) * 0.5f);
    velox::Object& ground = scene()->createObject("Ground");
    ground.setLayer(roadLayer);
    ground.transform().setPosition(centre);
    auto& box = ground.addComponent<velox::BoxCollider>();
    box.setSize({size.x, 1.f, size.y});
    // The box is 1 m high and lowered by half of that, so its top lies exactly at the object's
    // height, 0.3 m below the lowest road edge.
    box.setCenter({0.f, -0.5f, 0.f});
    if (shown()) {
        // Drawn in world axes from an object of its own, so the hills need no offset.
        velox::Object& land = scene()->createObject("Ground_Hills");
        auto& look = land.addComponent<velox::MeshRenderer>();
        // Half sizes, unlike `size` above: a track 300 m wide with a hillsFrom of 50 gives 200 m
        // from the centre.
        const glm::vec2 flat = glm::vec2(hi.x - lo.x, hi.z - lo.z) * 0.5f + glm::vec2(hillsFrom);
        look.setMesh(TrackMeshes::terrain({centre.x, centre.z}, centre.y, flat, hillsBand, hillsHeight, 96, groundColourA,
                                          groundColourB, samples));
        look.setTexture(groundTexture);
        look.setCastShadows(false); // far hills would only darken the grass at their feet
    }

    // Anything that falls below the ground is lost.
    velox::Object& fall = scene()->createObject("RespawnZone_Below");
    fall.setTag("RespawnZone");
    fall.transform().setPosition(centre - kUp * 20.f);
    auto& trigger = fall.addComponent<velox::BoxCollider>();
    // The trigger spans 15 to 25 m below the top of the ground and reaches 200 m beyond it on each
    // side, so that a car going over the edge at speed still falls into it.
    trigger.setSize({size.x + 400, 10.f, size.y + 400});
    trigger.setTrigger(true);
}

void TrackBuilder::buildCheckpoints(float length) {
    // Rounded down and then spread evenly: 1000 m at a spacing of 30 gives 33 checkpoints, about
    // 30.3 m apart. A short loop still gets 3.
    const int count = std::max(3, static_cast<int>(std::floor(length / std::max(1.f, checkpointSpacing))));
    for (int i = 0; i < count; ++i) {
        velox::Object& cp = place(fmt::format("Checkpoint_{:03}", i), sampleAt(length * static_cast<float>(i) / count), 0, 0.5f);
        cp.setTag("Checkpoint");
    }
}

void TrackBuilder::buildRespawnZones(const std::vector<Sample>& samples, float length) {
    // Beside each wall, level with the road's edge, wherever the zone keeps clear of every
    // part of the road (the circuit may bend into it or pass close to itself elsewhere).
    const float halfWidth = respawnZoneWidth * 0.5f;
    const float halfLength = respawnZoneLength * 0.5f;
    const int count = std::max(1, static_cast<int>(std::floor(length / std::max(1.f, respawnZoneLength))));
    int made = 0;
    for (int i = 0; i < count; ++i) {
        // The half step puts each zone in the middle of its share of the loop: with 50 zones on
        // 1000 m the first is centred at 10 m.
        const Sample s = sampleAt(length * (static_cast<float>(i) + 0.5f) / count);
        for (int side : {-1, 1}) {
            const float sign = static_cast<float>(side);
            // Leaves 1 m between the outside of the wall and the near side of the zone. The offset
            // follows flatRight, not the banked right, so the zone stays level beside a tilted
            // road.
            const glm::vec3 centre = s.edge(sign) + s.flatRight * (sign * (wallThickness + 1.f + halfWidth)) + kUp;
            const glm::vec3 along = glm::normalize(glm::vec3(s.direction.x, 0.f, s.direction.z));
            // Measures on the ground plan from the middle of the road at each sample to the
            // nearest point of the zone's rectangle; dx and dz are 0 within its sides. Height
            // plays no part, so a stretch of road passing above or below rules the zone out as
            // well.
            const bool clear = std::all_of(samples.begin(), samples.end(), [&](const Sample& q) {
                const glm::vec3 d = q.position - centre;
                const float dx = std::max(std::abs(glm::dot(d, s.flatRight)) - halfWidth, 0.f);
                const float dz = std::max(std::abs(glm::dot(d, along)) - halfLength, 0.f);
                // With a half width of 6 m and walls of 0.5 m the distance must exceed 7 m. The
                // level road beside the zone is 7.5 m away, so it does not reject its own zone.
                return std::sqrt(dx * dx + dz * dz) > q.halfWidth + wallThickness + 0.5f;
            });
            if (!clear) continue;
            // Counted only for zones that are made, so the numbers have no gaps where one was left
            // out.
            velox::Object& zone = scene()->createObject(fmt::format("RespawnZone_{:03}", made++));
            zone.transform().setPosition(centre);
            zone.transform().lookAt(centre + along);
            zone.setTag("RespawnZone");
            auto& box = zone.addComponent<velox::BoxCollider>();
            box.setSize({respawnZoneWidth, 4.f, respawnZoneLength});
            box.setTrigger(true);
        }
    }
}

void TrackBuilder::buildStart() {
    const Sample line = sampleAt(startLineDistance);
    if (startLine) {
        startLine->transform().setPosition(line.position);
        startLine->transform().lookAt(line.position + line.direction, line.up);
        auto* box = startLine->getComponent<velox::BoxCollider>();
        // A collider already on the object is reused and resized, so the line does not end up with
        // two boxes.
        if (!box) box = &startLine->addComponent<velox::BoxCollider>();
        box->setSize({line.halfWidth * 2.f, 4.f, 1.f});
        // Raised by half its height, so the box stands on the road instead of being half sunk into
        // it.
        box->setCenter({0.f, 2.f, 0.f});
        box->setTrigger(true);
    }
    for (int slot = 0; slot < 4; ++slot) {
        // With a first gap of 5 and a spacing of 8 the slots lie 5, 13, 21 and 29 m before the
        // line. The distance drops below 0 when the line is near the start of the path, so the
        // path's methods must accept negative distances.
        const float distance = startLineDistance - (gridFirstGap + gridSpacing * static_cast<float>(slot));
        const Sample s = sampleAt(distance);
        // Neighbouring slots take opposite sides, midway between the middle and the edge: 3 m off
        // centre on a road 12 m wide.
        const float lateral = (slot % 2 == 0 ? -1.f : 1.f) * s.halfWidth * 0.5f;
        place(fmt::format("Start_Position_0{}", slot + 1), s, lateral);
        velox::Object& marker = place(fmt::format("P{}_Target", slot + 1), sampleAt(distance + markerAhead), 0);
        scene()->createObject(fmt::format("P{}_Target_Part2", slot + 1), &marker.transform());
    }
}

void TrackBuilder::buildMarkings(const std::vector<Sample>& samples) {
    // A piece is in a bend when the road's heading turns faster than a circle of
    // `kerbRadius` over the pieces around it; the kerb runs on a few pieces either side.
    const int n = static_cast<int>(samples.size());
    const int reach = 3, spread = 4;
    std::vector<bool> bend(samples.size(), false), marked(samples.size(), false);
    for (int i = 0; i < n; ++i) {
        // Adding n keeps the index positive for the first pieces. Once is enough, because there
        // are at least 8 samples and neither reach nor spread is larger than that.
        const Sample& a = samples[static_cast<std::size_t>((i - reach + n) % n)];
        const Sample& b = samples[static_cast<std::size_t>((i + reach) % n)];
        // The tiny offset keeps a direction without a level part from being normalised as a zero
        // vector, which would give NaN.
        const glm::vec2 da = glm::normalize(glm::vec2(a.direction.x, a.direction.z) + glm::vec2(1e-6f, 0.f));
        const glm::vec2 db = glm::normalize(glm::vec2(b.direction.x, b.direction.z) + glm::vec2(1e-6f, 0.f));
        // Rounding can push the dot product of two equal headings just past 1, where acos has no
        // result.
        const float turned = std::acos(std::clamp(glm::dot(da, db), -1.f, 1.f));
        const float metres = glm::distance(a.position, b.position);
        // Length over angle gives the radius: 20 m with a turn of 0.5 radians is a circle of 40 m.
        // A straight has an angle of 0 and is ruled out before the division.
        bend[static_cast<std::size_t>(i)] = turned > 0 && metres / turned < kerbRadius;
    }
    // The widened marks go into a second list; written into `bend` during this walk, they would be
    // found again and spread on round the track.
    for (int i = 0; i < n; ++i)
        if (bend[static_cast<std::size_t>(i)])
            for (int k = -spread; k <= spread; ++k) marked[static_cast<std::size_t>((i + k + n) % n)] = true;
    velox::Object& kerbs = scene()->createObject("Kerbs");
    kerbs.addComponent<velox::MeshRenderer>().setMesh(TrackMeshes::kerbs(samples, marked, kerbWidth, kerbColourA, kerbColourB));

    const Sample start = sampleAt(startLineDistance);
    velox::Object& line = scene()->createObject("StartLine_Chequer");
    line.addComponent<velox::MeshRenderer>().setMesh(
        TrackMeshes::chequer(start, 1.6f, 2, {0.95f, 0.95f, 0.95f, 1.f}, {0.08f, 0.08f, 0.08f, 1.f}));
    if (startGantry) {
        // Upright over the line, its feet on the ground just outside the walls.
        constexpr float kMadeForHalfSpan = 7.6f;
        const glm::vec3 foot = start.position - kUp * 0.3f;
        velox::Object& gantry = scene()->instantiate(*startGantry, foot, glm::quat(1, 0, 0, 0));
        gantry.setName("Start_Gantry");
        gantry.transform().lookAt(foot + glm::vec3(start.direction.x, 0.f, start.direction.z)); // lights toward the grid
        // Only the width is stretched, so the height and depth stay as they are: a half width of 6
        // m with walls of 0.5 m gives 7.5 / 7.6, about 0.99.
        gantry.transform().setLocalScale({(start.halfWidth + wallThickness + 1.f) / kMadeForHalfSpan, 1.f, 1.f});
    }
}

velox::Object& TrackBuilder::place(const std::string& name, const Sample& s, float lateral, float lift) {
    velox::Object& o = scene()->createObject(name);
    const glm::vec3 p = s.at(lateral, lift);
    o.transform().setPosition(p);
    // lookAt takes a point, hence the step ahead from p. Passing the road's up makes the object
    // lean with the banking.
    o.transform().lookAt(p + s.direction, s.up);
    return o;
}
