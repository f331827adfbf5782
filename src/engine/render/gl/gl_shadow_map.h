#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace velox {

/// The sun's depth map: one square depth texture compared in the mesh shader (filtered,
/// so edges come out soft). Engine-internal (GL types).
class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Makes the map `size` texels a side (reusing it when it already is); false when the
    /// driver cannot.
    bool ensure(int size);
    /// Binds the map for drawing depth into it (viewport and clear included).
    void beginDrawing();
    GLuint texture() const { return m_texture; }
    int size() const { return m_size; }

    /// World → the sun's clip space for a square of `2 * radius` metres a side centred on
    /// `focus`, seen along `lightDir`; its centre snapped to whole texels so the shadows'
    /// edges stay still while the view moves.
    static glm::mat4 fit(const glm::vec3& focus, const glm::vec3& lightDir, float radius, int size);

private:
    void release();
    GLuint m_fbo = 0, m_texture = 0;
    int m_size = 0;
};

} // namespace velox
