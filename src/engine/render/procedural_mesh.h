#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace velox {

class Mesh;

/// Meshes built from numbers: the shapes scenes ask for by name, and the road, walls
/// and ground that the game builds from its track data. Sizes in metres; y is up.
namespace procedural {

/// A box centred on the origin.
std::shared_ptr<Mesh> box(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.f));
/// An upright cylinder centred on the origin, with caps.
std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 24, const glm::vec4& colour = glm::vec4(1.f));
/// A flat road surface along `path` (points on its centre line), `width` wide. `bankDegrees`
/// holds one roll angle per point (or none: flat); a positive angle lifts the left edge,
/// as on a right-hand bend. `closed` joins the last point back to the first. The texture
/// coordinate v runs along the road in metres / `uvMetres`.
std::shared_ptr<Mesh> ribbon(const std::vector<glm::vec3>& path, float width, const std::vector<float>& bankDegrees = {},
                             bool closed = false, const glm::vec4& colour = glm::vec4(1.f), float uvMetres = 10);
/// An upright wall along `path`: `height` tall, `thickness` thick, its base on the path.
std::shared_ptr<Mesh> wallStrip(const std::vector<glm::vec3>& path, float height, float thickness, bool closed = false,
                                const glm::vec4& colour = glm::vec4(1.f));
/// A flat chequered ground of `cells`×`cells` squares covering size.x by size.y metres,
/// centred on the origin at height 0.
std::shared_ptr<Mesh> groundGrid(const glm::vec2& size, int cells, const glm::vec4& colourA, const glm::vec4& colourB);
/// A flat disc at height 0, solid `colour` in the middle fading to transparent at the rim
/// (blob shadows).
std::shared_ptr<Mesh> disc(float radius, int segments = 24, const glm::vec4& colour = glm::vec4(0, 0, 0, 0.5f));

/// Horizontal direction along a path at point i (unit; +z for a single point).
glm::vec3 pathDirection(const std::vector<glm::vec3>& path, std::size_t i, bool closed);

} // namespace procedural

} // namespace velox
