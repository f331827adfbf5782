#pragma once

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace velox {

class Log;

/// A multisampled colour and depth target of the window's size, resolved into the
/// window's back buffer at the end of the frame. Engine-internal (GL types).
class GlMsaaTarget {
public:
    explicit GlMsaaTarget(Log& log) : m_log(log) {}
    ~GlMsaaTarget();
    GlMsaaTarget(const GlMsaaTarget&) = delete;
    GlMsaaTarget& operator=(const GlMsaaTarget&) = delete;

    /// Binds a target of this size with this many samples (at most the driver's) and
    /// returns its framebuffer; 0 (the window, bound) when fewer than two samples are
    /// asked for or the driver cannot (said once in the log).
    GLuint bind(glm::ivec2 size, int samples);
    /// Averages the samples into the window's back buffer.
    void resolve(glm::ivec2 size);

private:
    void release();
    Log& m_log;
    GLuint m_fbo = 0, m_colour = 0, m_depth = 0;
    glm::ivec2 m_size{0};
    int m_samples = 0;
    bool m_broken = false;
};

} // namespace velox
