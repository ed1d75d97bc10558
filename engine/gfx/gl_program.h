#pragma once

#include <string_view>

#include "engine/gfx/gl_api.h"

namespace eng {

// A linked GLSL ES program, deleted with its owner. A shader that fails to compile or link logs
// the driver's message once, naming the program, and leaves the program empty (id 0).
class GlProgram {
  public:
    GlProgram(const GlApi& gl, std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    bool valid() const { return id_ != 0; }
    GLint Uniform(const char* name) const { return gl_->GetUniformLocation(id_, name); }

  private:
    GLuint Compile(GLenum stage, const char* source, std::string_view name);

    const GlApi* gl_;
    GLuint id_ = 0;
};

}  // namespace eng
