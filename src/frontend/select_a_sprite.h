#pragma once

#include "engine/core/behaviour.h"

#include <memory>

namespace velox {
class Image;
class Picture;
} // namespace velox

/// Swaps a button's picture while it is highlighted: `SpriteON` on highlight, back to
/// `SpriteOFF` (by default the picture it started with) afterwards.
class SelectASprite : public velox::Behaviour {
    VELOX_COMPONENT(SelectASprite)
public:
    std::shared_ptr<const velox::Picture> SpriteOFF;
    std::shared_ptr<const velox::Picture> SpriteON;
    /// The image on the same object, taken on the first frame.
    velox::Image* sr = nullptr;

    void onStart() override;
    /// Shows the highlighted picture, when there is one.
    void F_Sprite_ON();
    /// Shows the normal picture.
    void F_Sprite_OFF();
};
