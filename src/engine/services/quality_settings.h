#pragma once

#include <string>
#include <vector>

namespace velox {

/// One named set of render settings the player can choose.
struct QualitySettings {
    std::string name;
    bool blobShadows = true;   ///< dark discs under objects that ask for one (where there is no shadow map)
    bool fog = true;           ///< distance fog
    int msaaSamples = 0;       ///< 0, 2, 4 or 8 samples per pixel
    float drawDistance = 1000; ///< metres; cameras never see farther
    float particleDensity = 1; ///< fraction of the particles emitters spawn (0..1)
    int shadowMapSize = 0;     ///< texels a side of the sun's shadow map; 0: no cast shadows
    float shadowDistance = 0;  ///< metres around the view that cast shadows cover
    bool smoothEdges = false;  ///< without multisampling: one pass blending across hard edges
};

/// The game's levels, lowest first: Low, Medium, High.
std::vector<QualitySettings> defaultQualityLevels();

} // namespace velox
