/*
 * Draws a UI list in its own order, gathering triangles in m_vertices and sending them as one draw
 * call for as long as mode, texture and clip stay the same. paint() turns each item into vertices,
 * setState() flushes the batch when the state changes, and flush() uploads and draws. init() must
 * succeed before paint(). Afterwards blending stays on and depth testing and culling stay off, so
 * a following 3D pass sets its own state.
 */
#include "engine/render/gl/gl_ui_painter.h"

#include "engine/render/font.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/ui/ui_draw_list.h"

#include <cmath>
#include <cstddef>

namespace velox {

namespace {

// Takes window pixels with y down and flips them to GL's y up: on an 800 x 600 screen, (400, 150)
// becomes (0, 0.5).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Text atlases have one channel, so the red value scales alpha and the vertex colour is kept.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform int uMode; // 0 colour, 1 picture, 2 text coverage
uniform sampler2D uTex;
out vec4 outColour;
void main() {
    vec4 c = vColour;
    if (uMode == 1) c *= texture(uTex, vUv);
    else if (uMode == 2) c.a *= texture(uTex, vUv).r;
    outColour = c;
}
)";

} // namespace

GlUiPainter::GlUiPainter(GlTextureCache& textures, Font& font, Font& boldFont)
    : m_textures(textures), m_font(font), m_boldFont(boldFont) {}

GlUiPainter::~GlUiPainter() {
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_pictureSampler) glDeleteSamplers(1, &m_pictureSampler);
}

std::string GlUiPainter::init() {
    if (std::string e = m_program.build(kVertex, kFragment); !e.empty()) return "interface " + e;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    // A picture fills its rectangle once: its edges must not bleed in from the opposite
    // side, as the repeating wrap of mesh textures would make them.
    glGenSamplers(1, &m_pictureSampler);
    glSamplerParameteri(m_pictureSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(m_pictureSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_pictureSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_pictureSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
    return {};
}

// Appends to the current batch, so setState() has to come first for the quad to be drawn with the
// right mode and clip.
void GlUiPainter::quad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
                       const glm::vec4& colour) {
    // Corners run a top left, b top right, c bottom right, d bottom left; the two triangles share
    // the diagonal from a to c.
    const Vertex a{min, uvMin, colour}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, colour}, c{max, uvMax, colour},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, colour};
    m_vertices.insert(m_vertices.end(), {a, b, c, a, c, d});
}

void GlUiPainter::flush() {
    if (m_vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size()));
    // Clearing keeps the vector's capacity, so later batches seldom allocate.
    m_vertices.clear();
}

void GlUiPainter::setState(int mode, GLuint texture, const glm::vec4& clip, glm::ivec2 screen) {
    if (mode == m_mode && texture == m_texture && clip == m_clip) return;
    // Queued vertices belong to the previous mode and clip, so they are drawn before either
    // changes.
    flush();
    m_mode = mode;
    m_texture = texture;
    m_clip = clip;
    glUniform1i(m_program.uniform("uMode"), mode);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(0, mode == 1 ? m_pictureSampler : 0); // the font atlases keep their own settings
    // A clip whose maximum lies below its minimum means no clipping at all.
    if (clip.z < clip.x || clip.w < clip.y) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        // Window pixels from the top left → OpenGL's from the bottom left.
        glEnable(GL_SCISSOR_TEST);
        // Rounding outward keeps partly covered pixels. A clip of (10.4, 20.2) to (50.5, 60.7) on
        // a screen 600 high gives x 10, top 20, width 41 and height 41, and a GL bottom edge of
        // 600 - 61 = 539.
        const int x = static_cast<int>(std::floor(clip.x)), top = static_cast<int>(std::floor(clip.y));
        const int w = static_cast<int>(std::ceil(clip.z)) - x, h = static_cast<int>(std::ceil(clip.w)) - top;
        glScissor(x, screen.y - (top + h), w > 0 ? w : 0, h > 0 ? h : 0);
    }
}

void GlUiPainter::paint(const UiDrawList& list, glm::ivec2 screen) {
    if (list.items.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so the target's coverage is kept: 0.5 over an opaque pixel
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, screen.x, screen.y);
    m_program.use();
    glUniform2f(m_program.uniform("uScreen"), static_cast<float>(screen.x), static_cast<float>(screen.y));
    glUniform1i(m_program.uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vao);
    // No item uses mode -1, so the first setState() cannot return early and sets up GL even if the
    // last frame ended in the same state.
    m_mode = -1;
    for (const UiDrawList::Item& item : list.items) {
        const glm::vec4 clip(item.clipMin, item.clipMax);
        if (item.isShape) {
            setState(0, 0, clip, screen);
            // Drops points that do not complete a triangle, for example 8 become 6; a leftover
            // would shift the corners of everything later in the batch.
            const std::size_t whole = item.shape.triangles.size() / 3 * 3;
            for (std::size_t i = 0; i < whole; ++i) m_vertices.push_back(Vertex{item.shape.triangles[i], {0, 0}, item.shape.colour});
            continue;
        }
        if (!item.isText) {
            const auto& r = item.rect;
            const GLuint tex = m_textures.picture(r.image);
            // Without a texture the rectangle is filled with its plain colour.
            setState(tex ? 1 : 0, tex, clip, screen);
            quad(r.min, r.max, {0, 0}, {1, 1}, r.colour);
            continue;
        }
        // Bold text falls back to the regular font when no bold one is loaded.
        Font& font = item.text.bold && m_boldFont.isLoaded() ? m_boldFont : m_font;
        const auto glyphs = font.layout(item.text);
        if (glyphs.empty()) continue;
        setState(2, m_textures.atlas(font.atlas(item.text.fontSize)), clip, screen);
        for (const GlyphQuad& g : glyphs) quad(g.min, g.max, g.uvMin, g.uvMax, g.colour);
    }
    // The last batch has no state change after it to send it.
    flush();
    // A bound sampler overrides the texture's own settings, so leaving it on unit 0 would clamp
    // mesh textures that are meant to repeat.
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace velox
