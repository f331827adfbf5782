#include "vehicle/car_controller.h"

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <limits>

// A plain respawn: the car freezes for a second where it is, then stands on the
// checkpoint nearest to it, faces along it and drives on. The full sequence with the
// cloud, the glide and the ghost phase replaces this routine.
velox::Routine CarController::RepawnInitialization() {
    if (rb) rb->setKinematic(true);
    t = 0;
    while (t < 1) {
        if (!b_Pause) t = std::min(1.f, t + clock().deltaTime());
        co_await velox::nextFrame();
    }
    velox::Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const glm::vec3 here = transform().position();
    for (velox::Object* checkpoint : scene()->findAll("Checkpoint")) {
        const glm::vec3 d = checkpoint->transform().position() - here;
        if (const float d2 = glm::dot(d, d); d2 < bestDistance) {
            bestDistance = d2;
            best = checkpoint;
        }
    }
    if (best) transform().setPositionAndRotation(best->transform().position() + glm::vec3(0, 0.5f, 0), best->transform().rotation());
    t = 0;
    while (b_Pause) co_await velox::nextFrame();
    if (rb) rb->setKinematic(false);
    b_CarIsRespawning = false;
}
