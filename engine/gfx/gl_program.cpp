/*
 * Builds a program in the constructor: each stage is compiled on its own, the pair is linked only
 * when both came out, and id_ stays 0 on failure. Compile and the link step both read the driver's
 * message through InfoLog. The GlApi is kept by pointer and must outlive the program, since the
 * destructor calls through it.
 */
#include "engine/gfx/gl_program.h"

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng {

namespace {

std::string InfoLog(GLint length, const auto& read) {
    // GL counts the terminating null in the length and gives 0 for no log; at least one byte keeps
    // text a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    read(static_cast<GLsizei>(text.size()), text.data());
    std::string line(text.data());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\0')) line.pop_back();
    return line;
}

}  // namespace

GLuint GlProgram::Compile(GLenum stage, const char* source, std::string_view name) {
    const GLuint shader = gl_->CreateShader(stage);
    gl_->ShaderSource(shader, 1, &source, nullptr);
    gl_->CompileShader(shader);
    GLint ok = GL_FALSE, length = 0;
    gl_->GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    gl_->GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    const std::string log =
        InfoLog(length, [&](GLsizei size, char* out) { gl_->GetShaderInfoLog(shader, size, nullptr, out); });
    LogError("Renderer: the " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
             " shader does not compile: " + log);
    gl_->DeleteShader(shader);
    return 0;
}

GlProgram::GlProgram(const GlApi& gl, std::string_view name, const char* vertexSource,
                     const char* fragmentSource)
    : gl_(&gl) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
    // Compiled even when the vertex stage failed, so one run logs the errors of both.
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (vertex != 0 && fragment != 0) {
        id_ = gl.CreateProgram();
        gl.AttachShader(id_, vertex);
        gl.AttachShader(id_, fragment);
        gl.LinkProgram(id_);
        GLint ok = GL_FALSE, length = 0;
        gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            gl.GetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
            LogError("Renderer: the " + std::string(name) +
                     " program does not link: " + InfoLog(length, [&](GLsizei size, char* out) {
                         gl.GetProgramInfoLog(id_, size, nullptr, out);
                     }));
            // Deleted only after its log has been read. The 0 makes valid() false and keeps the
            // destructor from deleting it again.
            gl.DeleteProgram(id_);
            id_ = 0;
        }
    }
    // Attached shaders live on inside the program; ours go now.
    if (vertex != 0) gl.DeleteShader(vertex);
    if (fragment != 0) gl.DeleteShader(fragment);
}

GlProgram::~GlProgram() {
    if (id_ != 0) gl_->DeleteProgram(id_);
}

}  // namespace eng
