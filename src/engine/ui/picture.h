#pragma once

#include "engine/data/data_asset.h"

#include <glm/glm.hpp>

#include <string>

namespace velox {

/// A picture an Image can show: what the renderer draws (`image`, a picture file under
/// content/ or a generated picture's name) and its own size in pixels.
/// `{"type": "Picture", "image": "pictures/track_01.png", "size": [512, 256]}`.
class Picture : public DataAsset {
    VELOX_ASSET(Picture)
public:
    std::string image;
    glm::vec2 size{0.f};
};

} // namespace velox
