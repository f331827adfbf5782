/*
 * Turns an image component into one textured or plain rectangle for the draw list, and registers
 * the data fields of images, of pictures and of graphics in general.
 */
#include "engine/ui/image.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace velox {

void Graphic::describeGraphic(Describe& d) {
    d.field("colour", &Graphic::colour);
    d.field("raycastTarget", &Graphic::raycastTarget);
}

void Image::describe(Describe& d) {
    describeGraphic(d);
    d.field("picture", &Image::picture);
}

void Picture::describe(Describe& d) {
    d.field("image", &Picture::image);
    d.field("size", &Picture::size);
}

void Image::setNativeSize() {
    RectTransform* rt = object().getComponent<RectTransform>();
    if (!picture || !rt) return;
    // Goes through setSize because sizeDelta equals the size only when both anchors coincide; with
    // stretched anchors the result depends on the parent's last layout.
    rt->setSize(picture->size);
}

void Image::draw(UiDrawList& out, const RectTransform& rect, const glm::vec4& tint) const {
    out.rect(UiDrawList::Rect{rect.screenMin(), rect.screenMax(), colour * tint, picture ? picture->image : std::string()});
}

} // namespace velox
