// What the track is seen as: meshes built from its cross-sections.

#include "engine/render/mesh.h"
#include "race/track_meshes.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace velox::test {
namespace {

/// A circle of `radius` metres, counter-clockwise seen from above, cut into `pieces`.
std::vector<TrackSection> circle(float radius, int pieces, float halfWidth = 6) {
    std::vector<TrackSection> sections;
    for (int i = 0; i < pieces; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(pieces);
        TrackSection s;
        s.position = {radius * std::cos(a), 0.f, radius * std::sin(a)};
        s.direction = {-std::sin(a), 0.f, std::cos(a)};
        s.right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), s.direction));
        s.flatRight = s.right;
        s.halfWidth = halfWidth;
        sections.push_back(s);
    }
    return sections;
}

/// Each edge of the mesh by its two end points (rounded to a millimetre), and how many
/// triangles use it.
std::map<std::tuple<long, long, long, long, long, long>, int> edgeUse(const Mesh& mesh) {
    auto key = [&](std::uint32_t a, std::uint32_t b) {
        auto r = [](float v) { return std::lround(v * 1000); };
        glm::vec3 p = mesh.vertices[a].position, q = mesh.vertices[b].position;
        if (std::tie(p.x, p.y, p.z) > std::tie(q.x, q.y, q.z)) std::swap(p, q);
        return std::make_tuple(r(p.x), r(p.y), r(p.z), r(q.x), r(q.y), r(q.z));
    };
    std::map<std::tuple<long, long, long, long, long, long>, int> use;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) ++use[key(mesh.indices[t + e], mesh.indices[t + (e + 1) % 3])];
    return use;
}

// Round the whole loop each face of the barrier is one closed band: every edge between
// two pieces belongs to both, so no light shows through a join, and the band reaches
// below the road.
TEST(TrackMeshes, WallIsOneUnbrokenBandReachingBelowTheRoad) {
    for (float side : {-1.f, 1.f}) {
        const auto sections = circle(40, 60);
        const auto mesh = TrackMeshes::wall(sections, side, 1.2f, 0.6f, glm::vec4(1.f));
        int open = 0;
        for (const auto& [edge, count] : edgeUse(*mesh)) {
            EXPECT_LE(count, 2);
            open += count == 1;
        }
        // Only the feet of the inner and outer faces are open; the top meets both faces.
        EXPECT_EQ(open, 2 * 60) << "side " << side;
        EXPECT_LT(mesh->boundsMin().y, -0.3f);
        EXPECT_NEAR(mesh->boundsMax().y, 1.2f, 1e-4f);
    }
}

TEST(TrackMeshes, KerbsLieOnTheEdgesOfTheMarkedPiecesInTurnsOfColour) {
    const auto sections = circle(40, 40);
    std::vector<bool> marked(40, false);
    for (int i : {3, 4, 5, 20}) marked[static_cast<std::size_t>(i)] = true;
    const glm::vec4 red(1, 0, 0, 1), white(1, 1, 1, 1);
    const auto mesh = TrackMeshes::kerbs(sections, marked, 0.9f, red, white);
    ASSERT_EQ(mesh->vertices.size(), 4u * 2 * 4) << "a quad on each edge of each marked piece";
    for (std::size_t q = 0; q < mesh->vertices.size(); q += 4) {
        const int piece = std::array<int, 4>{3, 4, 5, 20}[q / 8];
        EXPECT_EQ(mesh->vertices[q].colour, piece % 2 == 0 ? red : white) << "piece " << piece;
        for (std::size_t k = q; k < q + 4; ++k) {
            const float fromCentre = glm::length(glm::vec2(mesh->vertices[k].position.x, mesh->vertices[k].position.z));
            const float fromEdge = std::min(std::abs(fromCentre - 46), std::abs(fromCentre - 34));
            EXPECT_LT(fromEdge, 0.95f) << "within the kerb's width of an edge";
            EXPECT_NEAR(mesh->vertices[k].position.y, 0.03f, 1e-4f) << "just above the road";
        }
    }
    // Both faces look up, so the sun lights them alike.
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const glm::vec3 a = mesh->vertices[mesh->indices[t]].position, b = mesh->vertices[mesh->indices[t + 1]].position,
                        c = mesh->vertices[mesh->indices[t + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y * glm::cross(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)).y, 0.f) << "triangle " << t / 3;
    }
}

TEST(TrackMeshes, ChequerSpansTheRoadInAlternateSquares) {
    TrackSection line;
    line.halfWidth = 7;
    const glm::vec4 a(1.f), b(0, 0, 0, 1);
    const auto mesh = TrackMeshes::chequer(line, 1.6f, 2, a, b);
    EXPECT_NEAR(mesh->boundsMin().x, -7, 1e-4f);
    EXPECT_NEAR(mesh->boundsMax().x, 7, 1e-4f);
    EXPECT_NEAR(mesh->boundsMax().z - mesh->boundsMin().z, 1.6f, 1e-4f);
    const std::size_t squares = mesh->vertices.size() / 4;
    EXPECT_EQ(squares % 2, 0u);
    EXPECT_EQ(squares, 2u * 18) << "0.8 m squares across 14 m: 18 to a row";
    for (std::size_t s = 1; s < squares / 2; ++s)
        EXPECT_NE(mesh->vertices[4 * s].colour, mesh->vertices[4 * (s - 1)].colour) << "square " << s;
}

TEST(TrackMeshes, GroundIsLevelRoundTheTrackAndRisesIntoHills) {
    const glm::vec2 centre(10, -20), flat(100, 60);
    const float floor = -0.3f, band = 120, height = 30;
    const auto mesh = TrackMeshes::terrain(centre, floor, flat, band, height, 64, glm::vec4(1.f), glm::vec4(0.5f));
    float highest = floor;
    for (const MeshVertex& v : mesh->vertices) {
        const glm::vec2 outside = glm::max(glm::abs(glm::vec2(v.position.x, v.position.z) - centre) - flat, glm::vec2(0.f));
        const float d = glm::length(outside);
        if (d == 0) {
            EXPECT_FLOAT_EQ(v.position.y, floor) << "level where the track is";
        }
        if (d >= band) {
            EXPECT_GT(v.position.y, floor + 0.4f * height) << "a hill all round";
        }
        EXPECT_LE(v.position.y, floor + 1.4f * height);
        EXPECT_GT(v.normal.y, 0.f);
        highest = std::max(highest, v.position.y);
    }
    EXPECT_GT(highest, floor + height);
    // It reaches beyond the hills' foot on every side.
    EXPECT_LT(mesh->boundsMin().x, centre.x - flat.x - band);
    EXPECT_GT(mesh->boundsMax().z, centre.y + flat.y + band);
}

// A road that runs 4 m above the level ground never floats: the grass banks up to just
// under it and back down away from it.
TEST(TrackMeshes, GroundBanksUpUnderARaisedRoad) {
    std::vector<TrackSection> road = circle(40, 60);
    for (TrackSection& s : road) s.position.y = 4;
    const auto mesh = TrackMeshes::terrain({0, 0}, -0.3f, {100, 100}, 100, 20, 80, glm::vec4(1.f), glm::vec4(0.5f), road, 30);
    int under = 0;
    for (const MeshVertex& v : mesh->vertices) {
        const float fromCentreLine = std::abs(glm::length(glm::vec2(v.position.x, v.position.z)) - 40);
        if (fromCentreLine < 6) {
            EXPECT_NEAR(v.position.y, 4 - 0.3f, 1e-3f) << "just under the road";
            ++under;
        }
        if (fromCentreLine > 6 + 3 + 30 && glm::length(glm::vec2(v.position.x, v.position.z)) < 90) {
            EXPECT_FLOAT_EQ(v.position.y, -0.3f) << "back down on the level ground";
        }
        if (fromCentreLine < 6 + 3 + 30) {
            EXPECT_LE(v.position.y, 4 - 0.3f + 1e-3f) << "the bank never rises above the road";
        }
    }
    EXPECT_GT(under, 50);
}

// Beside a low stretch of road, a higher one close by must not bank the grass up over it.
TEST(TrackMeshes, GroundStaysUnderALowRoadBesideAHighOne) {
    std::vector<TrackSection> road = circle(40, 90);
    for (TrackSection& s : road) s.position.y = s.position.x > 0 ? 5.f : 1.f; // high on one side
    const auto mesh = TrackMeshes::terrain({0, 0}, -0.3f, {100, 100}, 100, 20, 80, glm::vec4(1.f), glm::vec4(0.5f), road, 30);
    for (const MeshVertex& v : mesh->vertices) {
        const float fromCentreLine = std::abs(glm::length(glm::vec2(v.position.x, v.position.z)) - 40);
        if (fromCentreLine < 9 && v.position.x < -10) {
            EXPECT_LE(v.position.y, 1 - 0.3f + 1e-3f) << "at " << v.position.x << ", " << v.position.z;
        }
    }
}

} // namespace
} // namespace velox::test
