/*
 * Shows or hides the frame-time read-out by switching one object in the persistent scene on and
 * off.
 */
#include "app/fps_overlay.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "frontend/fps_display.h"

namespace velox {

namespace {
constexpr const char* kObjectName = "FPSDisplay";

/// The read-out's object, found among the inactive ones too.
Object* findOverlay(Scene& scene) {
    for (Object* root : scene.roots())
        if (root->name() == kObjectName && root->getComponent<FPSDisplay>()) return root;
    return nullptr;
}
} // namespace

void FpsOverlay::setShown(bool shown) {
    m_shown = shown;
    Scene& kept = m_engine.scenes().persistent();
    Object* overlay = findOverlay(kept);
    // Hiding a read-out that was never made must not create one.
    if (!overlay && !shown) return;
    if (!overlay) {
        overlay = &kept.createObject(kObjectName);
        overlay->addComponent<FPSDisplay>();
    }
    // Hiding only deactivates the object, so the next call finds it again and makes no second one.
    overlay->setActive(shown);
}

} // namespace velox
