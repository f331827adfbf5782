#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace velox {

/// A linked vertex + fragment shader program. Engine-internal (GL types).
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; returns "" or the compiler's log.
    std::string build(const char* vertexSource, const char* fragmentSource);
    void use() const { glUseProgram(m_program); }
    /// Location of a uniform (cached; -1 when the program has none of that name).
    GLint uniform(const char* name);

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
};

} // namespace velox
