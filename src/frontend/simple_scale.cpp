/*
 * Advances the animation clock each frame and scales the widget from the curves until the clock
 * reaches 1. At the default speed of 2 that takes half a second.
 */
#include "frontend/simple_scale.h"

#include "common/smoothing.h"
#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/ui/rect_transform.h"

void SimpleScale::describe(velox::Describe& d) {
    d.field("speed", &SimpleScale::speed);
    d.field("dir", &SimpleScale::dir);
    d.field("curveX", &SimpleScale::curveX);
    d.field("curveY", &SimpleScale::curveY);
    d.field("tmpTime", &SimpleScale::tmpTime);
    d.field("rectTransform", &SimpleScale::rectTransform);
    d.field("startAnimation", &SimpleScale::startAnimation);
}

void SimpleScale::onFrame() {
    if (!startAnimation) return;
    tmpTime = Smoothing::stepToward(tmpTime, 1.f, clock().deltaTime() * static_cast<float>(speed));
    if (rectTransform) rectTransform->transform().setLocalScale({curveX.evaluate(tmpTime), curveY.evaluate(tmpTime), 1.f});
    // Tested after scaling, so the curves' end values are applied before the animation stops.
    if (tmpTime == 1.f) startAnimation = false;
}
