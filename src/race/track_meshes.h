#pragma once

#include "race/track_section.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace velox {
class Mesh;
}

/// The meshes a track is seen as, built from its cross-sections round the closed loop
/// (the last section joins back to the first). Only for the eye: the track's collision
/// shapes are built by TrackBuilder and never depend on these.
namespace TrackMeshes {

/// The road surface between the edges; texture u runs 0 (left edge) to 1 (right edge),
/// v along the road, one repeat every `repeatMetres`.
std::shared_ptr<velox::Mesh> road(const std::vector<TrackSection>& sections, const glm::vec4& colour, float repeatMetres = 10);

/// One continuous barrier along the edge on `side` (-1 left, +1 right): an inner face from
/// below the road to `height`, a top and an outer face, `thickness` apart. The pieces
/// share their corners, so no light shows between them. Texture u runs along the wall
/// (one repeat every `repeatMetres`), v from 0 at the foot to 1 at the top.
std::shared_ptr<velox::Mesh> wall(const std::vector<TrackSection>& sections, float side, float height, float thickness,
                                  const glm::vec4& colour, float repeatMetres = 8);

} // namespace TrackMeshes
