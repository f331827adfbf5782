#pragma once

#include "engine/ui/graphic.h"

#include <memory>

namespace velox {

class Picture;

/// A picture (or, without one, a plain rectangle of its colour) filling its rectangle.
class Image : public Graphic {
    VELOX_COMPONENT(Image)
public:
    std::shared_ptr<const Picture> picture;

    void setPicture(std::shared_ptr<const Picture> p) { picture = std::move(p); }
    /// Sizes the object's rectangle to the picture's own size in pixels (1 canvas unit
    /// per pixel); nothing without a picture or a rectangle.
    void setNativeSize();

    void draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const override;
};

} // namespace velox
