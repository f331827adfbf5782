/*
 * Owns a depth texture with its framebuffer and computes the matrix that goes with it. ensure()
 * has to succeed before beginDrawing(), and the size given to fit() should be the map's own, since
 * the snapping depends on it. ensure() leaves the window's framebuffer bound, while beginDrawing()
 * leaves the map bound with its own viewport and the scissor test off, so the caller restores
 * those.
 */
#include "engine/render/gl/gl_shadow_map.h"

#include "engine/render/gl/gl_texture_setup.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace velox {

GlShadowMap::~GlShadowMap() { release(); }

void GlShadowMap::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_texture) glDeleteTextures(1, &m_texture);
    m_fbo = m_texture = 0;
    m_size = 0;
}

bool GlShadowMap::ensure(int size) {
    if (size == m_size && m_fbo) return true;
    release();
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    smoothClampedTexture2D();
    // A sampler2DShadow lookup needs compare mode: it returns how much of the point is lit, 1
    // where its depth is at most the stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        release();
        return false;
    }
    m_size = size;
    return true;
}

void GlShadowMap::beginDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_size, m_size);
    // Both the scissor box and the depth mask limit glClear, so they are reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 GlShadowMap::fit(const glm::vec3& focus, const glm::vec3& lightDir, float radius, int size) {
    const glm::vec3 dir = glm::normalize(lightDir);
    // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun uses
    // Z.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float depth = 150.f; // metres of casters toward the sun
    // The sun's axes, then the focus snapped to whole texels of the map in them.
    const glm::mat4 turn = glm::lookAt(glm::vec3(0.f), dir, up);
    const glm::vec3 f = glm::vec3(turn * glm::vec4(focus, 1.f));
    // With radius 64 and size 1024 a texel is 0.125 m, so f.x = 10.3 snaps down to 10.25.
    const float texel = 2.f * radius / static_cast<float>(size);
    const glm::vec2 snapped(std::floor(f.x / texel) * texel, std::floor(f.y / texel) * texel);
    // The focus lands at z = -150. With planes at 1 and 300, the volume reaches 149 m toward the
    // sun and 150 m beyond the focus.
    const glm::mat4 view = glm::translate(glm::mat4(1.f), glm::vec3(-snapped.x, -snapped.y, -f.z - depth)) * turn;
    return glm::ortho(-radius, radius, -radius, radius, 1.f, depth * 2.f) * view;
}

} // namespace velox
