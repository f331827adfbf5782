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

/// Red and white kerbs laid on the road along each edge wherever `marked[i]` is set for the
/// piece from section i to the next: `width` metres in from the edge, a few centimetres
/// above the surface, a colour for every piece in turn.
std::shared_ptr<velox::Mesh> kerbs(const std::vector<TrackSection>& sections, const std::vector<bool>& marked, float width,
                                   const glm::vec4& colourA, const glm::vec4& colourB);

/// A chequered band across the road at `line`, `depth` metres deep in `rows` rows, its
/// squares as near square as the road's width allows.
std::shared_ptr<velox::Mesh> chequer(const TrackSection& line, float depth, int rows, const glm::vec4& colourA,
                                     const glm::vec4& colourB);

/// Grass round the track rising into a ring of hills: level at `floorHeight` within
/// `flatHalfSize` of `centre` (x and z half sizes), then climbing over `hillBand` metres to
/// hills up to `hillHeight` tall, out to the edge of the `cells` x `cells` grid. Where the
/// road runs above the level ground, the grass rises to just under it (`sections`: the
/// road; the banks ease back down over `bankMetres` beyond a shoulder by the road's edge),
/// so no stretch of road floats. Texture coordinates are world metres / `repeatMetres`;
/// colours vary gently between the two.
std::shared_ptr<velox::Mesh> terrain(const glm::vec2& centre, float floorHeight, const glm::vec2& flatHalfSize, float hillBand,
                                     float hillHeight, int cells, const glm::vec4& colourA, const glm::vec4& colourB,
                                     const std::vector<TrackSection>& sections = {}, float bankMetres = 30,
                                     float repeatMetres = 8);

} // namespace TrackMeshes
