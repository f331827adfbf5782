/*
 * Scales each turn by the frame's duration, keeping the pace independent of frame rate: by default
 * a 0.5 s frame adds 5 degrees.
 */
#include "frontend/simple_rotation.h"

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"

void SimpleRotation::describe(velox::Describe& d) {
    d.field("speed", &SimpleRotation::speed);
    d.field("dir", &SimpleRotation::dir);
}

void SimpleRotation::onFrame() {
    transform().rotate(dir * clock().deltaTime() * static_cast<float>(speed), true);
}
