#pragma once

#include "engine/services/quality_settings.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velox {

class Camera;
class Environment;
class Light;
class MeshRenderer;
class ParticleEmitter;
struct UiDrawList;

/// Everything one frame shows, gathered from the running scenes by the renderer.
struct RenderFrame {
    glm::ivec2 screen{0};
    std::vector<const Camera*> cameras; ///< in drawing order (by depth)
    std::vector<const MeshRenderer*> meshes;
    std::vector<const ParticleEmitter*> emitters;
    const Light* light = nullptr;
    const Environment* environment = nullptr;
    QualitySettings quality;
    const UiDrawList* ui = nullptr;
};

/// Puts a frame on the screen (OpenGL). The null renderer has none.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the frame into the back buffer.
    virtual void draw(const RenderFrame& frame) = 0;
    /// Writes the back buffer as a PNG; returns "" or what went wrong.
    virtual std::string capture(const std::string& path) = 0;
    /// Shows the back buffer (swaps, waiting for vsync when on).
    virtual void present() = 0;
};

} // namespace velox
