#pragma once

#include "engine/render/gl/gl_program.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>

namespace velox {

/// A single-sample colour and depth target of the window's size, copied into the back
/// buffer through a pass that blends across the picture's hard edges (along each edge's
/// own direction, found from the brightness around each pixel). Much cheaper than
/// multisampling on a software renderer, which pays for every sample. Engine-internal.
class GlEdgeSmoother {
public:
    GlEdgeSmoother() = default;
    ~GlEdgeSmoother();
    GlEdgeSmoother(const GlEdgeSmoother&) = delete;
    GlEdgeSmoother& operator=(const GlEdgeSmoother&) = delete;

    /// Compiles the pass; returns "" or what went wrong.
    std::string init();
    /// Binds a target of this size and returns its framebuffer; 0 when it cannot be made.
    GLuint bind(glm::ivec2 size);
    /// Draws the smoothed picture into the window's back buffer.
    void resolve(glm::ivec2 size);

private:
    void release();
    GlProgram m_program;
    GLuint m_fbo = 0, m_colour = 0, m_depth = 0, m_vao = 0;
    glm::ivec2 m_size{0};
    bool m_broken = false;
};

} // namespace velox
