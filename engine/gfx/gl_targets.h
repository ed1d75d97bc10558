#pragma once

#include "engine/gfx/gl_api.h"

namespace eng {

// The sun's shadow map: a depth texture behind a framebuffer of its own, compared on lookup (a
// shadow sampler with filtered taps). Remade when the asked size changes.
class ShadowTarget {
  public:
    explicit ShadowTarget(const GlApi& gl) : gl_(gl) {}
    ~ShadowTarget() { Release(); }
    ShadowTarget(const ShadowTarget&) = delete;
    ShadowTarget& operator=(const ShadowTarget&) = delete;

    // False, with one log line, when the driver refuses the framebuffer: the frame goes unshadowed.
    bool Prepare(int size);
    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }

  private:
    void Release();

    const GlApi& gl_;
    GLuint framebuffer_ = 0, texture_ = 0;
    int size_ = 0;
    bool refused_ = false;
};

// The world drawn at a share of the window's pixels, then stretched onto it: the cheap way to fill
// a phone's dense screen. Remade when the size changes.
class ScaledTarget {
  public:
    explicit ScaledTarget(const GlApi& gl) : gl_(gl) {}
    ~ScaledTarget() { Release(); }
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // False, with one log line, when the driver refuses it: the world is then drawn at full size.
    bool Prepare(int width, int height);
    GLuint framebuffer() const { return framebuffer_; }
    // Onto the window's framebuffer, filtered, filling its whole size.
    void Present(int windowWidth, int windowHeight) const;

  private:
    void Release();

    const GlApi& gl_;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool refused_ = false;
};

}  // namespace eng
