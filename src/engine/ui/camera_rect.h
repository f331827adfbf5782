#pragma once

#include "engine/core/behaviour.h"

namespace velox {

class Camera;

/// Keeps its object's interface rectangle over the screen area of a camera: every frame
/// its anchors become the camera's rectangle (with no margin), so whatever the object
/// holds stays inside that camera's view even when the area changes during play (a
/// screen split in two). The rectangle's parent is taken to cover the whole window (a
/// canvas, or a full-window page of one). Without a camera it leaves the rectangle alone.
class CameraRect : public Behaviour {
    VELOX_COMPONENT(CameraRect)
public:
    Camera* camera() const { return m_camera; }
    void setCamera(Camera* camera) { m_camera = camera; }

    void onStart() override { apply(); }
    void onFrame() override { apply(); }
    /// Fits the rectangle to the camera's now.
    void apply();

private:
    Camera* m_camera = nullptr;
};

} // namespace velox
