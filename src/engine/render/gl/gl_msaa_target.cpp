/*
 * Draws into multisampled renderbuffers and resolves them to the window with a blit. bind() comes
 * first in a frame and recreates the buffers when the size or the clamped sample count changes.
 * resolve() follows the drawing, with the same size, when bind() returned a framebuffer. A failed
 * setup sets m_broken, after which bind() goes straight to the window.
 */
#include "engine/render/gl/gl_msaa_target.h"

#include "engine/core/log.h"

#include <algorithm>

namespace velox {

GlMsaaTarget::~GlMsaaTarget() { release(); }

void GlMsaaTarget::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_colour) glDeleteRenderbuffers(1, &m_colour);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_fbo = m_colour = m_depth = 0;
    m_size = glm::ivec2(0);
    m_samples = 0;
}

GLuint GlMsaaTarget::bind(glm::ivec2 size, int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A request for 8 with a driver limit of 4 becomes 4, and later calls are compared with the
    // clamped value.
    samples = std::min(samples, static_cast<int>(most));
    if (samples <= 1 || m_broken || size.x <= 0 || size.y <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    if (size != m_size || samples != m_samples) {
        release();
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_colour);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            m_log.warning("multisampling ({} samples) is not available here; drawing without it", samples);
            m_broken = true;
            // release() leaves m_broken set, so later frames do not retry the allocation.
            release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return 0;
        }
        GLint actual = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        // The driver may allocate more samples than requested, so the real count is read back for
        // the log.
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &actual);
        if (samples != m_samples) m_log.info("multisampling: {} samples asked for, {} given", samples, actual);
        m_size = size;
        m_samples = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return m_fbo;
}

void GlMsaaTarget::resolve(glm::ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Blitting from a multisampled framebuffer to a single-sampled one combines the samples; GL
    // then requires source and target rectangles of equal size.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace velox
