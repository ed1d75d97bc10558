#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/gfx/drawn_damage_indicator.h"
#include "engine/gfx/frame_stats.h"
#include "engine/gfx/mesh_store.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_draw_list.h"
#include "engine/gfx/ui_atlas.h"
#include "engine/input/input.h"
#include "engine/input/keyboard_mouse.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/pointer_routing.h"
#include "engine/platform/touch_layout.h"
#include "engine/platform/window.h"
#include "engine/platform/window_events.h"
#include "engine/render/render_quality.h"
#include "engine/render/texture_catalogue.h"
#include "engine/ui/ui_screen.h"

union SDL_Event;

namespace eng {

class Application;

// Everything that turns the headless game into one a person sees, hears and plays: the window and
// its renderer, the sound device, and the window's events fed into the named inputs and the
// interface. Open it before the world it serves is created, so that it (and the Input, UiScreen
// and Mixer it owns for a world that has none) outlives the world's objects; call Detach before
// the world goes when the world's own Mixer is used.
//
// The keyboard, mouse and touch controls are bound from the world Input's controls settings (the
// mouse buttons act while the pointer is captured; the wheel always). On top of those: a click
// into the view captures the pointer for mouse look, Escape frees it, F11 or Alt+Enter toggles
// fullscreen. The uncaptured mouse is one pointer on the interface (and on the touch
// controls once they are shown: on a touch screen, or after the first finger).
class WindowServices {
  public:
    static constexpr int kMousePointer = 0;  // fingers count from 1

    // Null, with one log line saying why, when no window, context or shaders can be had.
    static std::unique_ptr<WindowServices> Open(const WindowOptions& options, const FontFiles& fonts = {});
    ~WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    // Registers the services, the input sources and the render phase on the world, and starts
    // the sound. Uses the world's Input, UiScreen and Mixer when it has them.
    void Attach(World& world);
    // Stops the sound device pulling the mixer.
    void Detach();

    // Drains the window's events; call before each world step.
    void PumpEvents();
    // Replaces the screenshot asked for at Open: frame counts the world's frames, so a caller that
    // waits for a scene to load asks once it knows where it stands.
    void RequestScreenshot(ScreenshotRequest request) {
        options_.screenshot = std::move(request);
        screenshotDone_ = false;
        screenshotFailed_ = false;
    }
    // Quit asked for, or the requested screenshot written (or failed).
    bool finished() const { return events_.QuitRequested() || screenshotDone_; }
    bool screenshotFailed() const { return screenshotFailed_; }

    const FrameStats& lastFrameStats() const { return lastStats_; }
    Window& window() { return *window_; }
    MeshStore& meshes() { return meshes_; }
    // The preset the frames are drawn at; the world sees it as its QualitySetting service.
    QualitySetting& quality() { return quality_; }
    Input& input() { return *input_; }
    const TouchLayout& touchLayout() const { return *layout_; }
    bool touchControlsShown() const { return touchControlsShown_; }
    // False while the game is in the background: nothing is drawn and no GL object is held.
    bool drawing() const { return renderer_ != nullptr; }

  private:
    WindowServices(const WindowOptions& options, std::unique_ptr<Window> window, const FontFiles& fonts);

    void Handle(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void HandleMouse(const SDL_Event& event);
    void HandleWheel(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void Resized();
    void SetCaptured(bool captured);
    bool PanelNeedsPointer() const;
    void EnterBackground();
    void EnterForeground();
    // Drops every GL object and makes them again from what the CPU side keeps (meshes, the atlas):
    // after the platform lost the context, or on the way back from the background.
    bool RebuildRenderer();
    Application* TheApplication() const;  // null before Attach or in a world without one
    void Render(World& world);
    Vec2 MousePoint(int x, int y) const;

    WindowOptions options_;
    std::unique_ptr<Window> window_;
    UiAtlas atlas_;
    DrawnDamageIndicator damageIndicator_;  // replaces the headless one while the window is up
    std::unique_ptr<Renderer> renderer_;
    MeshStore meshes_;
    TextureCatalogue textures_;
    QualitySetting quality_;
    WindowEvents events_;

    // Stand-ins for a world that brings none of its own.
    Input ownInput_;
    UiScreen ownScreen_;
    Mixer ownMixer_;
    Input* input_ = nullptr;
    UiScreen* screen_ = nullptr;
    Mixer* mixer_ = nullptr;
    std::unique_ptr<AudioDevice> audio_;

    World* world_ = nullptr;
    KeyboardMouse* keyboard_ = nullptr;
    std::unique_ptr<TouchLayout> layout_;
    std::unique_ptr<PointerRouting> pointers_;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // (device, finger) -> pointer
    int nextFinger_ = 1;
    bool touchControlsShown_ = false;
    bool mousePointerDown_ = false;             // the uncaptured left button is pressing as a pointer
    std::vector<MouseButton> capturedButtons_;  // held while captured, released when freed

    SceneDrawListBuilder builder_;
    SceneDrawList scene_;
    std::vector<UiVertex> ui_;
    FrameStats lastStats_;
    StatsReport report_;
    bool screenshotDone_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace eng
