#pragma once

#include "engine/render/gl/gl_program.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velox {

class Font;
class GlTextureCache;
struct UiDrawList;

/// Draws the interface's draw list over the frame: coloured rectangles, pictures, text
/// (font atlas coverage) and filled shapes, in list order, each clipped to its rectangle
/// when given. Bold text takes the bold face, or the regular one when the bold face did
/// not load.
class GlUiPainter {
public:
    GlUiPainter(GlTextureCache& textures, Font& font, Font& boldFont);
    ~GlUiPainter();
    /// "" or the shader error.
    std::string init();
    void paint(const UiDrawList& list, glm::ivec2 screen);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
    };
    void quad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& colour);
    void flush();
    void setState(int mode, GLuint texture, const glm::vec4& clip, glm::ivec2 screen);

    GlTextureCache& m_textures;
    Font& m_font;
    Font& m_boldFont;
    GlProgram m_program;
    GLuint m_vao = 0, m_vbo = 0;
    GLuint m_pictureSampler = 0;
    std::vector<Vertex> m_vertices;
    int m_mode = -1;
    GLuint m_texture = 0;
    glm::vec4 m_clip{0.f};
};

} // namespace velox
