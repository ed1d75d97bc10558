#pragma once

#include <memory>

#include "engine/gfx/gl_api.h"
#include "engine/math/types.h"
#include "engine/platform/window_options.h"

struct SDL_Window;

namespace eng {

// The game window with its OpenGL ES 3.0 context, as on the phone. Resizable and high-DPI aware:
// the drawable (pixels we render) can be larger than the window (points events are measured in).
// Works on SDL's offscreen driver (EGL pbuffers, no display server) for tests and CI.
class Window {
  public:
    // Null, with one log line saying why, when no window or no GLES 3 context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const GlApi& gl() const { return gl_; }
    std::uint32_t id() const;
    Vec2 drawableSize() const;  // pixels
    Vec2 windowSize() const;    // points
    float displayDpi() const;   // 0 when the platform can't tell
    float refreshRate() const;  // Hz; 60 when the platform can't tell
    bool vsync() const { return vsync_; }

    void ToggleFullscreen();
    // Relative mouse mode for mouse look (emulated from the pointer's moves where the driver has
    // none). Returns whether the pointer is captured now.
    bool SetPointerCaptured(bool captured);
    void Swap();

  private:
    Window(SDL_Window* window, void* context);

    SDL_Window* window_;
    void* context_;
    GlApi gl_;
    bool vsync_ = false;
    bool reportedCapture_ = false;
};

}  // namespace eng
