/*
 * Has the scene drawn into an offscreen picture, then copies it to the window with jagged edges
 * blended. After a successful `init`, each frame calls `bind`, draws, and calls `resolve` with the
 * same size. The picture and its depth buffer are kept until the size changes. If the driver
 * refuses them, smoothing stays off from then on and `bind` gives the window itself.
 */
#include "engine/render/gl/gl_edge_smoother.h"

#include "engine/render/gl/gl_texture_setup.h"

namespace velox {

namespace {

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole -1..1 square, and vUv
// runs from 0 to 1 over the visible part.
const char* const kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The four diagonal neighbours say which way an edge runs; two and then four taps along
// it make the blend, kept only when it stays within the brightness around the pixel
// (otherwise it has crossed a second edge and the shorter blend is used). The pixel and
// its neighbours are read whole (no filtering), which a software renderer does at a
// fraction of the cost of a filtered read.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 outColour;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec3 m = texelFetch(uScene, p, 0).rgb;
    float lNW = luma(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lNE = luma(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lSW = luma(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lSE = luma(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lM = luma(m);
    float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (hi - lo < max(0.0312, hi * 0.125)) { outColour = vec4(m, 1.0); return; } // no edge here
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lB = luma(b);
    outColour = vec4((lB < lo || lB > hi) ? a : b, 1.0);
}
)";

} // namespace

GlEdgeSmoother::~GlEdgeSmoother() {
    release();
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

std::string GlEdgeSmoother::init() {
    if (std::string e = m_program.build(kVertex, kFragment); !e.empty()) return "edge smoothing " + e;
    // Made only after the program builds: a zero `m_vao` is how `bind` knows that smoothing cannot
    // be used.
    glGenVertexArrays(1, &m_vao);
    return {};
}

void GlEdgeSmoother::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_colour) glDeleteTextures(1, &m_colour);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    // Zeroed names make a second call harmless, and the zero size makes the next usable `bind`
    // build a new target.
    m_fbo = m_colour = m_depth = 0;
    m_size = glm::ivec2(0);
}

GLuint GlEdgeSmoother::bind(glm::ivec2 size) {
    // Falls back to the window: framebuffer 0 is bound and 0 returned, which the caller reads as
    // no smoothing.
    if (m_broken || !m_vao || size.x <= 0 || size.y <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    if (size != m_size) {
        release();
        glGenTextures(1, &m_colour);
        glBindTexture(GL_TEXTURE_2D, m_colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter wants mip levels, which this texture lacks, so its sampling
        // must be set before the shader reads it.
        smoothClampedTexture2D();
        // Depth is only tested against while drawing and not read by the shader, so a renderbuffer
        // is enough.
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // `release` leaves this flag alone, so later frames do not try again.
            m_broken = true;
            release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return 0;
        }
        // Recorded once the target is complete, so the following frames of this size skip the
        // rebuild.
        m_size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return m_fbo;
}

void GlEdgeSmoother::resolve(glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    // The scene's depth, blend and scissor state could reject, mix or cut the copy. They stay off
    // afterwards, so the caller turns on what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    m_program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    glUniform1i(m_program.uniform("uScene"), 0);
    // The size of one pixel in 0..1 coordinates, 1/1280 by 1/720 for a 1280x720 window; the shader
    // measures its taps along an edge with it.
    glUniform2f(m_program.uniform("uTexel"), 1.f / static_cast<float>(size.x), 1.f / static_cast<float>(size.y));
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

} // namespace velox
