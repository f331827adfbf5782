/*
 * Both picture switches work on the image found in onStart, so until that has run, or when the
 * object has no image, they do nothing.
 */
#include "frontend/select_a_sprite.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/image.h"
#include "engine/ui/picture.h"

void SelectASprite::describe(velox::Describe& d) {
    d.field("SpriteOFF", &SelectASprite::SpriteOFF);
    d.field("SpriteON", &SelectASprite::SpriteON);
    d.operation("F_Sprite_ON", &SelectASprite::F_Sprite_ON);
    d.operation("F_Sprite_OFF", &SelectASprite::F_Sprite_OFF);
}

void SelectASprite::onStart() {
    sr = object().getComponent<velox::Image>();
    // A picture set beforehand is kept; only an empty one is filled from the image.
    if (!SpriteOFF && sr) SpriteOFF = sr->picture;
}

void SelectASprite::F_Sprite_ON() {
    if (SpriteON && sr) sr->setPicture(SpriteON);
}

void SelectASprite::F_Sprite_OFF() {
    if (sr) sr->setPicture(SpriteOFF);
}
