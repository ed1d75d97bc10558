#include "engine/gfx/gl_targets.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {

bool Complete(const GlApi& gl, const char* what, bool& refused) {
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    if (!refused) LogError(std::string("Renderer: the driver refused the ") + what + "; drawing without it");
    refused = true;
    return false;
}

}  // namespace

bool ShadowTarget::Prepare(int size) {
    if (size == size_) return framebuffer_ != 0;
    Release();
    size_ = size;
    gl_.GenTextures(1, &texture_);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                   nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    if (Complete(gl_, "shadow map", refused_)) return true;
    Release();
    size_ = size;  // not asked again every frame
    return false;
}

void ShadowTarget::Release() {
    if (framebuffer_ != 0) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) gl_.DeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = 0;
}

bool ScaledTarget::Prepare(int width, int height) {
    if (width == width_ && height == height_) return framebuffer_ != 0;
    Release();
    width_ = width;
    height_ = height;
    gl_.GenRenderbuffers(1, &colour_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl_.GenRenderbuffers(1, &depth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (Complete(gl_, "scaled render target", refused_)) return true;
    Release();
    width_ = width;
    height_ = height;
    return false;
}

void ScaledTarget::Present(int windowWidth, int windowHeight) const {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScaledTarget::Release() {
    if (framebuffer_ != 0) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (colour_ != 0) gl_.DeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) gl_.DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace eng
