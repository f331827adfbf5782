/*
 * Turns GLSL source into a linked program and remembers uniform locations by name. build() has to
 * succeed before use() and uniform() are of any use; errors come back as text prefixed with the
 * stage that failed.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

namespace velox {

namespace {

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zeroed byte keeps the text terminated even when the driver reports a length of
        // 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1, 0);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

std::string GlProgram::build(const char* vertexSource, const char* fragmentSource) {
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return "vertex shader: " + error;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return "fragment shader: " + error;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // Attached shaders are merely flagged for deletion here; GL frees them once the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        return std::string("link: ") + log;
    }
    return {};
}

GLint GlProgram::uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    const GLint loc = glGetUniformLocation(m_program, name);
    // A location of -1 is cached as well, so an absent name is looked up once; glUniform calls
    // ignore -1.
    m_uniforms.emplace(name, loc);
    return loc;
}

} // namespace velox
