/*
 * Checks the shapes built in code (boxes, cylinders, ribbons, walls, grids and discs) by their
 * vertices, indices and bounds, and then the bounds that a mesh works out for itself. Most shapes
 * first go through a shared check of indices and normals, after which the test compares sizes
 * worked out by hand. Several tests also rely on the order in which vertices are laid out, so a
 * builder that reorders them breaks these tests even if the shape looks the same.
 */
#include "engine/render/mesh.h"
#include "engine/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velox {
namespace {

/// Every index points at a vertex and every normal has unit length.
void expectWellFormed(const Mesh& m) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
    // checks still run afterwards.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
}

TEST(ProceduralMesh, BoxHasItsSizeAndOutwardNormals) {
    auto box = procedural::box({2, 4, 6});
    expectWellFormed(*box);
    // 6 faces of 2 triangles with 3 indices each.
    EXPECT_EQ(box->indices.size(), 36u);
    EXPECT_EQ(box->boundsMin(), glm::vec3(-1, -2, -3));
    EXPECT_EQ(box->boundsMax(), glm::vec3(1, 2, 3));
    // The box is centred on the origin, so a vertex's position also serves as an outward direction
    // to test its normal against.
    for (const auto& v : box->vertices) EXPECT_GT(glm::dot(v.normal, v.position), 0.f);
}

TEST(ProceduralMesh, CylinderHasItsRadiusAndHeight) {
    auto c = procedural::cylinder(1.5f, 4, 16);
    expectWellFormed(*c);
    EXPECT_NEAR(c->boundsMax().y, 2, 1e-5);
    EXPECT_NEAR(c->boundsMin().y, -2, 1e-5);
    for (const auto& v : c->vertices) EXPECT_LE(glm::length(glm::vec2(v.position.x, v.position.z)), 1.5f + 1e-4f);
    // A 16-sided rim need not have a vertex exactly on the x axis. At worst the nearest is 11.25°
    // off, which gives 1.5 · cos 11.25° ≈ 1.47, within the margin.
    EXPECT_NEAR(c->boundsMax().x, 1.5f, 0.05f);
}

TEST(ProceduralMesh, RibbonIsAsWideAsAskedAcrossThePath) {
    const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    auto road = procedural::ribbon(path, 6);
    expectWellFormed(*road);
    // Each path point gives a left and a right vertex, at 2r and 2r + 1: three points make 6
    // vertices, and the two quads between them 12 indices.
    ASSERT_EQ(road->vertices.size(), 6u);
    EXPECT_EQ(road->indices.size(), 12u);
    for (std::size_t r = 0; r < 3; ++r) {
        const glm::vec3 l = road->vertices[2 * r].position, rt = road->vertices[2 * r + 1].position;
        EXPECT_NEAR(glm::distance(l, rt), 6, 1e-4);
        EXPECT_LT(l.x, rt.x); // left edge at −x when driving along +z
        EXPECT_EQ(road->vertices[2 * r].normal, glm::vec3(0, 1, 0));
    }
}

TEST(ProceduralMesh, PositiveBankLiftsTheLeftEdge) {
    const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 10}};
    // One bank angle in degrees for each path point.
    auto road = procedural::ribbon(path, 4, {10, 10});
    const glm::vec3 left = road->vertices[0].position, right = road->vertices[1].position;
    // The ribbon turns about its centre line, so the edge rises by half the width times the sine:
    // 2 · sin 10° ≈ 0.35 m.
    EXPECT_NEAR(left.y, 2 * std::sin(glm::radians(10.f)), 1e-4);
    EXPECT_NEAR(right.y, -left.y, 1e-5);
    EXPECT_NEAR(glm::distance(left, right), 4, 1e-4); // banking keeps the width
    EXPECT_GT(road->vertices[0].normal.x, 0.1f); // the surface leans toward the inside
}

TEST(ProceduralMesh, ClosedRibbonJoinsBackToItsStart) {
    const std::vector<glm::vec3> loop = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    auto open = procedural::ribbon(loop, 2, {}, false);
    auto closed = procedural::ribbon(loop, 2, {}, true);
    // Four points have three stretches between them, and closing the loop adds a fourth; each is a
    // quad of 6 indices.
    EXPECT_EQ(open->indices.size(), 3u * 6u);
    EXPECT_EQ(closed->indices.size(), 4u * 6u);
    // The closed ribbon ends with a repeat of its first pair of vertices, and the last but one is
    // the left vertex of that pair.
    EXPECT_EQ(closed->vertices.front().position, closed->vertices[closed->vertices.size() - 2].position);
    // A single point has no stretch to cover: the result is an empty mesh, not a null one.
    EXPECT_TRUE(procedural::ribbon({{0, 0, 0}}, 2)->indices.empty());
}

TEST(ProceduralMesh, WallStripStandsOnThePathAtItsHeight) {
    auto wall = procedural::wallStrip({{0, 0, 0}, {10, 0, 0}, {10, 1, 10}}, 2, 0.5f);
    expectWellFormed(*wall);
    EXPECT_NEAR(wall->boundsMin().y, 0, 1e-5);
    EXPECT_NEAR(wall->boundsMax().y, 3, 1e-5); // 1 m up the last point plus 2 m of wall
    // The first stretch runs along x, so half of the 0.5 m thickness reaches out to z = −0.25.
    EXPECT_NEAR(wall->boundsMin().z, -0.25f, 1e-4);
}

TEST(ProceduralMesh, WallStripSegmentsMeetAtABendWithoutAGap) {
    // A right-angle bend at (10, 0, 0): both segments' corners there are the same four
    // points (inner and outer, bottom and top), mitred to the bend.
    auto wall = procedural::wallStrip({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 2, 0.5f);
    std::vector<glm::vec3> corners;
    for (const MeshVertex& v : wall->vertices) {
        // Keeps only the vertices within 1 m of the bend, measured on the ground so that the top
        // of the wall counts too.
        if (glm::length(glm::vec2(v.position.x - 10, v.position.z)) > 1) continue;
        // The same corner occurs in several faces, so positions closer than 0.1 mm are taken as
        // one.
        if (std::none_of(corners.begin(), corners.end(), [&](const glm::vec3& c) { return glm::length(c - v.position) < 1e-4f; }))
            corners.push_back(v.position);
    }
    // Two square-cut ends would leave four corners each, eight in all, instead of four shared
    // ones.
    EXPECT_EQ(corners.size(), 4u);
    // At a right angle the mitred corner lies on the diagonal of a 0.25 m square, about 0.354 m
    // from the bend.
    for (const glm::vec3& c : corners) EXPECT_NEAR(glm::length(glm::vec2(c.x - 10, c.z)), 0.25f * std::sqrt(2.f), 1e-4);
}

TEST(ProceduralMesh, GroundGridChequersItsTwoColours) {
    const glm::vec4 a(1, 0, 0, 1), b(0, 0, 1, 1);
    auto grid = procedural::groundGrid({10, 20}, 4, a, b);
    expectWellFormed(*grid);
    EXPECT_EQ(grid->indices.size(), 16u * 6u);
    EXPECT_EQ(grid->boundsMin(), glm::vec3(-5, 0, -10));
    EXPECT_EQ(grid->boundsMax(), glm::vec3(5, 0, 10));
    // Cells share no vertices, since neighbours differ in colour. With four vertices to a cell and
    // four cells to a row, cell (1, 0) starts at 4 and cell (0, 1) at 16.
    EXPECT_EQ(grid->vertices[0].colour, a);  // cell (0, 0)
    EXPECT_EQ(grid->vertices[4].colour, b);  // cell (1, 0)
    EXPECT_EQ(grid->vertices[16].colour, b); // cell (0, 1)
}

TEST(ProceduralMesh, DiscFadesToItsRim) {
    auto d = procedural::disc(2, 12, {0, 0, 0, 0.5f});
    expectWellFormed(*d);
    // Vertex 0 is the centre and keeps the given alpha; the others form the rim.
    EXPECT_FLOAT_EQ(d->vertices[0].colour.a, 0.5f);
    for (std::size_t i = 1; i < d->vertices.size(); ++i) {
        EXPECT_FLOAT_EQ(d->vertices[i].colour.a, 0.f);
        EXPECT_NEAR(glm::length(d->vertices[i].position), 2, 1e-4);
    }
}

TEST(ProceduralMesh, EveryMeshHasItsOwnId) {
    EXPECT_NE(procedural::box({1, 1, 1})->id(), procedural::box({1, 1, 1})->id());
}

TEST(MeshBounds, FollowTheVerticesAsTheyAreAddedAndReplaced) {
    Mesh m;
    EXPECT_EQ(m.boundsMin(), glm::vec3(0.f)) << "empty";
    m.add({{1, 2, 3}});
    m.add({{-1, 5, 0}});
    EXPECT_EQ(m.boundsMin(), glm::vec3(-1, 2, 0));
    EXPECT_EQ(m.boundsMax(), glm::vec3(1, 5, 3));
    // Asked once already: a vertex added later still widens the box.
    m.add({{0, -4, 9}});
    // Bounds kept from the earlier call would still have their lowest y at 2.
    EXPECT_EQ(m.boundsMin(), glm::vec3(-1, -4, 0));
    EXPECT_EQ(m.boundsMax(), glm::vec3(1, 5, 9));
    // A new list of the same length in new storage.
    m.vertices = std::vector<MeshVertex>{{{7, 7, 7}}, {{8, 8, 8}}, {{9, 9, 9}}};
    // There were three vertices before as well, so a check on the count alone would miss the
    // change.
    EXPECT_EQ(m.boundsMin(), glm::vec3(7));
    EXPECT_EQ(m.boundsMax(), glm::vec3(9));
    // Clearing a vector leaves its capacity as it was, so here it is the count that gives the
    // change away.
    m.vertices.clear();
    EXPECT_EQ(m.boundsMax(), glm::vec3(0.f)) << "emptied";
}

} // namespace
} // namespace velox
