#include "race/track_meshes.h"

#include "engine/render/mesh.h"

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

} // namespace TrackMeshes
