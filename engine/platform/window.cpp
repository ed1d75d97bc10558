#include "engine/platform/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {

// SDL keeps one current message that later calls may replace, so this is read right after the
// failing call and before any cleanup.
std::string SdlError() {
    const char* e = SDL_GetError();
    return e != nullptr && *e != '\0' ? e : "no reason given";
}

// The GL driver keeps caches in its own globals and is unloaded when the last window closes; the
// leak checker of a sanitized build, looking at exit, then counts those caches as leaks of an
// unknown module and fails the run. Marking every library loaded by now (the driver among them)
// as never-unloaded keeps them reachable; leaks of our own are still reported.
void KeepDriverResident() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and needs no pinning. RTLD_NOLOAD
            // finds only libraries already in memory, so the walk loads nothing new.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; any other value would end it at this library.
            return 0;
        },
        nullptr);
}

}  // namespace

Window::Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    // A phone's back key reaches the game as a key (bound like any other) instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The thumbs' layout is made for a phone held sideways, either way up.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError("Window: no video device (" + SdlError() +
                 "); try SDL_VIDEODRIVER=offscreen on a machine without a display");
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    const int samples = RenderQuality::For(options.quality).msaaSamples;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (sdlWindow == nullptr) {
        LogError("Window: cannot open a " + std::to_string(options.width) + "x" +
                 std::to_string(options.height) + " window: " + SdlError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr && samples > 0) {
        // A device without multisampled surfaces still plays, with hard edges.
        LogInfo("Window: no " + std::to_string(samples) + "x multisampling here (" + SdlError() +
                "); drawing without edge smoothing");
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        context = SDL_GL_CreateContext(sdlWindow);
    }
    if (context == nullptr) {
        LogError("Window: no OpenGL ES 3.0 context: " + SdlError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    KeepDriverResident();
    // A player who aims and waits touches nothing for a while: the screen stays on.
    SDL_DisableScreenSaver();
    std::unique_ptr<Window> window(new Window(sdlWindow, context));
    if (const std::string missing = window->gl_.Load(SDL_GL_GetProcAddress); !missing.empty()) {
        LogError("Window: the OpenGL ES context has no " + missing);
        return nullptr;
    }
    // Adaptive sync where the driver has it, plain vsync else; without either the run loop caps.
    window->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!window->vsync_) SDL_GL_SetSwapInterval(0);

    const Vec2 drawable = window->drawableSize();
    const auto text = [&](GLenum name) {
        const GLubyte* s = window->gl_.GetString(name);
        return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    LogInfo("Window: " + text(GL_VERSION) + " on " + text(GL_RENDERER) + ", " +
            std::to_string(static_cast<int>(drawable.x)) + "x" +
            std::to_string(static_cast<int>(drawable.y)) + " pixels, " +
            (window->vsync_ ? "vsync" : "frames capped at the display rate"));
    return window;
}

Window::~Window() {
    // Relative mode belongs to SDL as a whole, not to this window, so it is switched off here. The
    // context then goes while its window still exists.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

Vec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

float Window::displayDpi() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal;
}

float Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a rate of 0 when the display mode leaves it unspecified, and that takes the
    // fallback too.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60.0f;
    return static_cast<float>(mode.refresh_rate);
}

void Window::ToggleFullscreen() {
    // The desktop flag includes the bit of plain fullscreen, so this test is true for either kind.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        LogWarning("Window: cannot switch fullscreen " + std::string(full ? "off" : "on") + ": " +
                   SdlError());
}

bool Window::SetPointerCaptured(bool captured) {
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
        // Drivers without a relative mode (offscreen, some remote desktops) still report how far
        // the pointer moved: mouse look follows those moves while the pointer stays visible.
        if (captured && !reportedCapture_)
            LogWarning("Window: cannot capture the mouse pointer for mouse look (" + SdlError() +
                       "); the view follows the pointer's moves inside the window instead");
        reportedCapture_ = reportedCapture_ || captured;
    }
    return captured;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace eng
