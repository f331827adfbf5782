/*
 * Builds meshes in code: solids centred on the origin, flat ground pieces at y = 0, and strips
 * that follow a path of points. Each builder fills a new Mesh by adding vertices, whose returned
 * or counted indices then form quads and triangles, and hands it to the caller; no state is kept
 * between calls. The ribbon takes its cross-section at each point from pathDirection(), while the
 * wall works from the direction of each segment and joins them with mitred corners. Paths with
 * fewer than two points give an empty mesh.
 */
#include "engine/render/procedural_mesh.h"

#include "engine/render/mesh.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace velox::procedural {

std::shared_ptr<Mesh> box(const glm::vec3& size, const glm::vec4& colour) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Faces share no vertices, because each corner needs a different normal on each of the three
    // faces that meet there.
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        std::uint32_t idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            // The sum has 1 or -1 on each axis, so scaling by the half size lands on a corner: for
            // size (2, 4, 6) the first is (1, -2, -3).
            const glm::vec3 p = (n + u * corners[c][0] + v * corners[c][1]) * h;
            idx[c] = mesh->add({p, n, colour, {(corners[c][0] + 1) * 0.5f, (corners[c][1] + 1) * 0.5f}});
        }
        mesh->quad(idx[0], idx[1], idx[2], idx[3]);
    }
    return mesh;
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments, const glm::vec4& colour) {
    auto mesh = std::make_shared<Mesh>();
    // Fewer than three segments would enclose no volume.
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        // The last segment ends at u = 1 instead of going back to 0, which would squeeze the whole
        // texture backwards into it. That is why vertices are not shared across the seam.
        const float u0 = static_cast<float>(i) / static_cast<float>(segments), u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const auto b0 = mesh->add({d0 * radius + glm::vec3(0, -h, 0), d0, colour, {u0, 0}});
        const auto b1 = mesh->add({d1 * radius + glm::vec3(0, -h, 0), d1, colour, {u1, 0}});
        const auto t1 = mesh->add({d1 * radius + glm::vec3(0, h, 0), d1, colour, {u1, 1}});
        const auto t0 = mesh->add({d0 * radius + glm::vec3(0, h, 0), d0, colour, {u0, 1}});
        mesh->quad(b0, b1, t1, t0);
        // The caps need their own vertices: their normals point along the axis, while those of the
        // side point outwards.
        for (float side : {1.f, -1.f}) {
            const glm::vec3 n(0, side, 0);
            const auto c = mesh->add({glm::vec3(0, side * h, 0), n, colour, {0.5f, 0.5f}});
            const auto p0 = mesh->add({d0 * radius + glm::vec3(0, side * h, 0), n, colour, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f}});
            const auto p1 = mesh->add({d1 * radius + glm::vec3(0, side * h, 0), n, colour, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f}});
            mesh->triangle(c, p0, p1);
        }
    }
    return mesh;
}

// Level unit direction at point i, taken from the previous to the next neighbour so that a bend
// gets the average heading; an open end uses its single segment. For (0,0,0), (0,0,2), (2,0,2) the
// middle point gives (0.71, 0, 0.71). Index i must be within the path unless it has fewer than two
// points. Where no level direction exists, as on a vertical path, the result is +z, so callers
// always get a unit vector.
glm::vec3 pathDirection(const std::vector<glm::vec3>& path, std::size_t i, bool closed) {
    const std::size_t n = path.size();
    if (n < 2) return {0, 0, 1};
    glm::vec3 prev = path[i], next = path[i];
    if (i + 1 < n) next = path[i + 1];
    else if (closed) next = path[0];
    if (i > 0) prev = path[i - 1];
    else if (closed) prev = path[n - 1];
    glm::vec3 d = next - prev;
    d.y = 0;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0, 0, 1);
}

namespace {

/// Left-to-right across the path at point i, tilted by the bank angle.
void crossSection(const std::vector<glm::vec3>& path, std::size_t i, bool closed, float bankDegrees, glm::vec3& right,
                  glm::vec3& up) {
    const glm::vec3 fwd = pathDirection(path, i, closed);
    // The forward vector is level and of unit length, so this cross product cannot be zero.
    // Heading +z gives right = +x.
    right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    up = glm::vec3(0, 1, 0);
    if (bankDegrees != 0) {
        // The minus sign makes a positive bank lower the right edge: heading +z, 90 degrees turns
        // right from +x to -y.
        const glm::quat roll = glm::angleAxis(-glm::radians(bankDegrees), fwd);
        right = roll * right;
        up = roll * up;
    }
}

} // namespace

std::shared_ptr<Mesh> ribbon(const std::vector<glm::vec3>& path, float width, const std::vector<float>& bankDegrees, bool closed,
                             const glm::vec4& colour, float uvMetres) {
    auto mesh = std::make_shared<Mesh>();
    if (path.size() < 2) return mesh;
    const float half = width * 0.5f;
    const std::size_t n = path.size();
    // A closed path repeats its first point as an extra row, so v runs on over the closing segment
    // instead of jumping back to 0. Four points give 5 rows and 4 quads.
    const std::size_t rows = closed ? n + 1 : n;
    float along = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t i = r % n;
        if (r > 0) along += glm::length(path[i] - path[(r - 1) % n]);
        glm::vec3 right, up;
        // Points beyond the end of bankDegrees stay level, so an empty list means no banking.
        crossSection(path, i, closed, i < bankDegrees.size() ? bankDegrees[i] : 0.f, right, up);
        const float v = uvMetres > 0 ? along / uvMetres : 0;
        mesh->add({path[i] - right * half, up, colour, {0, v}});
        mesh->add({path[i] + right * half, up, colour, {1, v}});
        if (r > 0) {
            // Relies on the mesh starting empty and on exactly two vertices per row, left then
            // right: row 1 has b = 2 and joins vertices 0, 1, 3, 2.
            const auto b = static_cast<std::uint32_t>(2 * r);
            mesh->quad(b - 2, b - 1, b + 1, b);
        }
    }
    return mesh;
}

std::shared_ptr<Mesh> wallStrip(const std::vector<glm::vec3>& path, float height, float thickness, bool closed,
                                const glm::vec4& colour) {
    auto mesh = std::make_shared<Mesh>();
    if (path.size() < 2) return mesh;
    const std::size_t n = path.size();
    const std::size_t segments = closed ? n : n - 1;
    const float half = thickness * 0.5f;
    // Each segment's right (level), and at each point the mitred offset shared by the two
    // segments meeting there, so a bend leaves no gap between them.
    std::vector<glm::vec3> rights(segments, glm::vec3(0.f));
    for (std::size_t s = 0; s < segments; ++s) {
        glm::vec3 fwd = path[(s + 1) % n] - path[s];
        fwd.y = 0;
        // A segment without level length keeps a zero vector, which marks it to be skipped below.
        if (glm::length(fwd) >= 1e-6f) rights[s] = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    }
    std::vector<glm::vec3> offsets(n, glm::vec3(0.f));
    for (std::size_t p = 0; p < n; ++p) {
        const bool hasPrev = closed || p > 0, hasNext = closed || p + 1 < n;
        // Adding segments before the subtraction keeps the unsigned index from wrapping below
        // zero; at point 0 of a closed path it picks the last segment.
        const glm::vec3 prev = hasPrev ? rights[(p + segments - 1) % segments] : glm::vec3(0.f);
        const glm::vec3 next = hasNext && p < segments ? rights[p] : prev;
        glm::vec3 mitre = prev + next;
        // Opposite directions cancel out in a full reversal, so the next segment alone decides.
        if (glm::length(mitre) < 1e-6f) mitre = next;
        if (glm::length(mitre) < 1e-6f) continue;
        mitre = glm::normalize(mitre);
        // Dividing by this cosine keeps the full thickness on both segments: at a 90 degree bend
        // it is 0.71, so a half thickness of 0.1 becomes an offset of 0.14. The floor of 0.5
        // limits the offset to twice the half thickness.
        const float along = std::max(glm::dot(mitre, glm::length(next) > 0 ? next : prev), 0.5f); // no spikes at hairpins
        offsets[p] = mitre * (half / along);
    }
    const glm::vec3 up(0, height, 0);
    for (std::size_t s = 0; s < segments; ++s) {
        if (glm::length(rights[s]) == 0) continue;
        const std::size_t ia = s, ib = (s + 1) % n;
        const glm::vec3 a = path[ia], b = path[ib];
        // Both sides use the same offsets with opposite signs, and the top reuses them, so the
        // faces meet along their edges. Normals come from the segment, not the mitre, which keeps
        // each face flat.
        for (float side : {-1.f, 1.f}) {
            const glm::vec3 normal = rights[s] * side;
            const auto p0 = mesh->add({a + offsets[ia] * side, normal, colour, {0, 0}});
            const auto p1 = mesh->add({b + offsets[ib] * side, normal, colour, {1, 0}});
            const auto p2 = mesh->add({b + offsets[ib] * side + up, normal, colour, {1, 1}});
            const auto p3 = mesh->add({a + offsets[ia] * side + up, normal, colour, {0, 1}});
            mesh->quad(p0, p1, p2, p3);
        }
        const glm::vec3 top(0, 1, 0);
        const auto t0 = mesh->add({a - offsets[ia] + up, top, colour, {0, 0}});
        const auto t1 = mesh->add({b - offsets[ib] + up, top, colour, {1, 0}});
        const auto t2 = mesh->add({b + offsets[ib] + up, top, colour, {1, 1}});
        const auto t3 = mesh->add({a + offsets[ia] + up, top, colour, {0, 1}});
        mesh->quad(t0, t1, t2, t3);
    }
    return mesh;
}

std::shared_ptr<Mesh> groundGrid(const glm::vec2& size, int cells, const glm::vec4& colourA, const glm::vec4& colourB) {
    auto mesh = std::make_shared<Mesh>();
    cells = std::max(1, cells);
    // The count applies to both axes, so a size that is not square gives oblong cells. Size (10,
    // 10) with 5 cells gives cells of 2, starting at (-5, 0, -5).
    const glm::vec2 cell = size / static_cast<float>(cells);
    const glm::vec2 origin = -size * 0.5f;
    const glm::vec3 up(0, 1, 0);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const glm::vec4& c = ((x + z) % 2 == 0) ? colourA : colourB;
            const float x0 = origin.x + cell.x * static_cast<float>(x), z0 = origin.y + cell.y * static_cast<float>(z);
            // Each cell has its own four vertices, since shared ones could not hold both colours
            // of the checker pattern.
            const auto a = mesh->add({{x0, 0, z0}, up, c, {0, 0}});
            const auto b = mesh->add({{x0 + cell.x, 0, z0}, up, c, {1, 0}});
            const auto d = mesh->add({{x0 + cell.x, 0, z0 + cell.y}, up, c, {1, 1}});
            const auto e = mesh->add({{x0, 0, z0 + cell.y}, up, c, {0, 1}});
            mesh->quad(a, b, d, e);
        }
    return mesh;
}

std::shared_ptr<Mesh> disc(float radius, int segments, const glm::vec4& colour) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    const glm::vec3 up(0, 1, 0);
    const auto centre = mesh->add({glm::vec3(0.f), up, colour, {0.5f, 0.5f}});
    glm::vec4 rim = colour;
    // Only the rim is transparent, so interpolation across the triangles fades the disc out
    // towards its edge.
    rim.a = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        mesh->add({{std::sin(a) * radius, 0, std::cos(a) * radius}, up, rim, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}});
        // The centre is vertex 0 and must be added first, which puts rim point i at index i + 1.
        // Step 1 joins 0, 1, 2; the last step uses a repeat of the first rim position to close the
        // circle.
        if (i > 0) mesh->triangle(centre, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1));
    }
    return mesh;
}

} // namespace velox::procedural
