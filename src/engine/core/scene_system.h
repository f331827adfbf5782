#pragma once

namespace velox {

/// A per-scene service that the frame loop drives (the physics world, the render list).
/// Created on first use through `Scene::system<T>()`, destroyed after the scene's objects.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Once per fixed physics step, after every behaviour's physics step.
    virtual void fixedStep(float dt) {}
    /// Once per frame, after the per-frame calls and before rendering.
    virtual void lateFrame() {}
};

} // namespace velox
