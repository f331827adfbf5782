#include "race/track_meshes.h"

#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace TrackMeshes {

namespace {

/// Distance along the loop at each section, and the whole loop's length last.
std::vector<float> runningLengths(const std::vector<TrackSection>& sections) {
    std::vector<float> along(sections.size() + 1, 0.f);
    for (std::size_t i = 0; i < sections.size(); ++i)
        along[i + 1] = along[i] + glm::distance(sections[i].position, sections[(i + 1) % sections.size()].position);
    return along;
}

/// Joins rows of `perRow` vertices: row r's vertex k with k + 1 to the next row's, for
/// each pair of neighbours listed in `strips`.
void joinRows(velox::Mesh& mesh, std::size_t rows, std::uint32_t perRow, const std::vector<std::uint32_t>& strips) {
    for (std::size_t r = 0; r + 1 < rows; ++r) {
        const auto a = static_cast<std::uint32_t>(r) * perRow, b = a + perRow;
        for (std::uint32_t k : strips) mesh.quad(a + k, a + k + 1, b + k + 1, b + k);
    }
}

} // namespace

std::shared_ptr<velox::Mesh> road(const std::vector<TrackSection>& sections, const glm::vec4& colour, float repeatMetres) {
    auto mesh = std::make_shared<velox::Mesh>();
    if (sections.size() < 2) return mesh;
    const std::vector<float> along = runningLengths(sections);
    // One row more than sections: the first again, with the texture carried on.
    for (std::size_t r = 0; r <= sections.size(); ++r) {
        const TrackSection& s = sections[r % sections.size()];
        const float v = along[r] / repeatMetres;
        mesh->add({s.edge(-1), s.up, colour, {0.f, v}});
        mesh->add({s.edge(1), s.up, colour, {1.f, v}});
    }
    joinRows(*mesh, sections.size() + 1, 2, {0});
    return mesh;
}

std::shared_ptr<velox::Mesh> wall(const std::vector<TrackSection>& sections, float side, float height, float thickness,
                                  const glm::vec4& colour, float repeatMetres) {
    auto mesh = std::make_shared<velox::Mesh>();
    if (sections.size() < 2) return mesh;
    const std::vector<float> along = runningLengths(sections);
    constexpr float kFoot = 0.6f; // below the road, so the ground never shows under the wall
    for (std::size_t r = 0; r <= sections.size(); ++r) {
        const TrackSection& s = sections[r % sections.size()];
        const glm::vec3 out = s.right * side; // from the road toward the wall
        const glm::vec3 innerFoot = s.edge(side) - s.up * kFoot;
        const glm::vec3 innerTop = s.edge(side) + s.up * height;
        const glm::vec3 outerTop = innerTop + out * thickness;
        const glm::vec3 outerFoot = innerFoot + out * thickness;
        const float u = along[r] / repeatMetres;
        // Each face has its own corners (its own normal), shared along the wall.
        mesh->add({innerFoot, -out, colour, {u, 0.f}});
        mesh->add({innerTop, -out, colour, {u, 1.f}});
        mesh->add({innerTop, s.up, colour, {u, 0.98f}});
        mesh->add({outerTop, s.up, colour, {u, 0.98f}});
        mesh->add({outerTop, out, colour, {u, 1.f}});
        mesh->add({outerFoot, out, colour, {u, 0.f}});
    }
    joinRows(*mesh, sections.size() + 1, 6, {0, 2, 4});
    return mesh;
}

std::shared_ptr<velox::Mesh> kerbs(const std::vector<TrackSection>& sections, const std::vector<bool>& marked, float width,
                                   const glm::vec4& colourA, const glm::vec4& colourB) {
    auto mesh = std::make_shared<velox::Mesh>();
    constexpr float kLift = 0.03f;
    const std::size_t n = sections.size();
    for (std::size_t i = 0; i < n && i < marked.size(); ++i) {
        if (!marked[i]) continue;
        const TrackSection& a = sections[i];
        const TrackSection& b = sections[(i + 1) % n];
        const glm::vec4& colour = (i % 2 == 0) ? colourA : colourB;
        for (float side : {-1.f, 1.f}) {
            // Outer corners on the edge, inner ones `width` toward the centre.
            const glm::vec3 ao = a.at(side * a.halfWidth, kLift), ai = a.at(side * (a.halfWidth - width), kLift);
            const glm::vec3 bo = b.at(side * b.halfWidth, kLift), bi = b.at(side * (b.halfWidth - width), kLift);
            const auto p0 = mesh->add({ai, a.up, colour, {0, 0}});
            const auto p1 = mesh->add({ao, a.up, colour, {1, 0}});
            const auto p2 = mesh->add({bo, b.up, colour, {1, 1}});
            const auto p3 = mesh->add({bi, b.up, colour, {0, 1}});
            // Wound the same way on both sides, so both face up.
            if (side > 0) mesh->quad(p0, p1, p2, p3);
            else mesh->quad(p1, p0, p3, p2);
        }
    }
    return mesh;
}

std::shared_ptr<velox::Mesh> chequer(const TrackSection& line, float depth, int rows, const glm::vec4& colourA,
                                     const glm::vec4& colourB) {
    auto mesh = std::make_shared<velox::Mesh>();
    rows = std::max(1, rows);
    const float square = depth / static_cast<float>(rows);
    const int columns = std::max(2, static_cast<int>(std::round(2 * line.halfWidth / square)));
    const float across = 2 * line.halfWidth / static_cast<float>(columns);
    constexpr float kLift = 0.02f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const glm::vec4& colour = ((r + c) % 2 == 0) ? colourA : colourB;
            const float x0 = -line.halfWidth + across * static_cast<float>(c), x1 = x0 + across;
            const float z0 = -depth * 0.5f + square * static_cast<float>(r), z1 = z0 + square;
            auto corner = [&](float x, float z) { return line.at(x, kLift) + line.direction * z; };
            const auto p0 = mesh->add({corner(x0, z0), line.up, colour, {0, 0}});
            const auto p1 = mesh->add({corner(x1, z0), line.up, colour, {1, 0}});
            const auto p2 = mesh->add({corner(x1, z1), line.up, colour, {1, 1}});
            const auto p3 = mesh->add({corner(x0, z1), line.up, colour, {0, 1}});
            mesh->quad(p0, p1, p2, p3);
        }
    return mesh;
}

namespace {

/// A smooth bump pattern, about 0..1, repeating nowhere near the track's size.
float rolling(float x, float z) {
    return 0.5f + 0.25f * std::sin(x * 0.021f + 1.3f) * std::cos(z * 0.017f - 0.4f) +
           0.15f * std::sin(x * 0.047f - z * 0.039f + 2.1f) + 0.1f * std::cos(x * 0.089f + z * 0.073f);
}

} // namespace

std::shared_ptr<velox::Mesh> terrain(const glm::vec2& centre, float floorHeight, const glm::vec2& flatHalfSize, float hillBand,
                                     float hillHeight, int cells, const glm::vec4& colourA, const glm::vec4& colourB,
                                     const std::vector<TrackSection>& sections, float bankMetres, float repeatMetres) {
    auto mesh = std::make_shared<velox::Mesh>();
    cells = std::max(2, cells);
    const glm::vec2 half = flatHalfSize + glm::vec2(hillBand * 1.6f);
    const glm::vec2 step = half * 2.f / static_cast<float>(cells);
    constexpr float kUnderRoad = 0.3f, kShoulder = 3.f;
    auto heightAt = [&](float x, float z) {
        // How far outside the level ground: a rounded rectangle round the track.
        const glm::vec2 outside = glm::max(glm::abs(glm::vec2(x, z) - centre) - flatHalfSize, glm::vec2(0.f));
        const float d = std::clamp(glm::length(outside) / hillBand, 0.f, 1.f);
        const float rise = d * d * (3 - 2 * d);
        float ground = floorHeight + hillHeight * rise * (0.45f + 0.9f * rolling(x, z));
        // A bank up to the road where it runs above the ground: from just under its lower
        // edge by the road, easing down to the ground further away.
        for (const TrackSection& s : sections) {
            const float under = std::min(s.edge(-1).y, s.edge(1).y) - kUnderRoad;
            if (under <= ground) continue;
            const float away = glm::length(glm::vec2(x - s.position.x, z - s.position.z)) - s.halfWidth - kShoulder;
            const float t = std::clamp(away / bankMetres, 0.f, 1.f);
            ground = std::max(ground, under + (ground - under) * (t * t * (3 - 2 * t)));
        }
        // Never above the road beside it (a higher stretch nearby banks up too), with room
        // for the grid's triangles between their corners.
        const float reach = kShoulder + glm::length(step);
        for (const TrackSection& s : sections) {
            const float away = glm::length(glm::vec2(x - s.position.x, z - s.position.z)) - s.halfWidth;
            if (away < reach) ground = std::min(ground, std::min(s.edge(-1).y, s.edge(1).y) - kUnderRoad);
        }
        return ground;
    };
    const int row = cells + 1;
    auto xAt = [&](int i) { return centre.x - half.x + step.x * static_cast<float>(i); };
    auto zAt = [&](int j) { return centre.y - half.y + step.y * static_cast<float>(j); };
    std::vector<float> heights(static_cast<std::size_t>(row * row));
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) heights[static_cast<std::size_t>(j * row + i)] = heightAt(xAt(i), zAt(j));
    auto h = [&](int i, int j) { return heights[static_cast<std::size_t>(std::clamp(j, 0, cells) * row + std::clamp(i, 0, cells))]; };
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = xAt(i), z = zAt(j), y = h(i, j);
            const glm::vec3 normal = glm::normalize(glm::vec3((h(i - 1, j) - h(i + 1, j)) / (2 * step.x), 1.f,
                                                              (h(i, j - 1) - h(i, j + 1)) / (2 * step.y)));
            // Patches of lighter and darker grass, darker up the hills.
            const float k =
                std::clamp(rolling(z * 2.3f, x * 2.3f) * 0.8f + (y - floorHeight) / std::max(hillHeight, 1.f) * 0.4f, 0.f, 1.f);
            mesh->add({{x, y, z}, normal, colourA + (colourB - colourA) * k, {x / repeatMetres, z / repeatMetres}});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto a = static_cast<std::uint32_t>(j * row + i);
            mesh->quad(a, a + 1, a + static_cast<std::uint32_t>(row) + 1, a + static_cast<std::uint32_t>(row));
        }
    return mesh;
}

} // namespace TrackMeshes
