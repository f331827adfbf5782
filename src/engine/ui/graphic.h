#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace velox {

class Describe;
class RectTransform;
struct UiDrawList;

/// Something an interface object draws in its rectangle (a picture or a text). Graphics
/// whose `raycastTarget` is set take pointer hits.
class Graphic : public Component {
public:
    static constexpr const char* kTypeName = "Graphic";

    glm::vec4 colour{1.f};
    bool raycastTarget = true;

    /// Adds what this graphic draws to `out`, in window pixels, with `tint` multiplied
    /// into its colour (canvas-group opacity, widget state).
    virtual void draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const = 0;

protected:
    /// Lists the fields every graphic has.
    static void describeGraphic(Describe& d);
};

} // namespace velox
