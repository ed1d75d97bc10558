#include "engine/platform/window_services.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gfx/screenshot.h"
#include "engine/gfx/ui_widgets_painter.h"
#include "engine/platform/application.h"
#include "engine/platform/key_map.h"
#include "engine/ui/releases_pointer.h"

namespace eng {

namespace {

// The steady clock never runs backwards, so setting the system time cannot spoil a measurement.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Buttons beyond these three give nothing, and the caller drops their events.
std::optional<MouseButton> ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

WindowServices::WindowServices(const WindowOptions& options, std::unique_ptr<Window> window,
                               const FontFiles& fonts)
    : options_(options),
      window_(std::move(window)),
      atlas_(fonts, options.sprites),
      textures_(NamesOf(options.textures)),
      quality_(options.quality) {}

std::unique_ptr<WindowServices> WindowServices::Open(const WindowOptions& options, const FontFiles& fonts) {
    std::unique_ptr<Window> window = Window::Open(options);
    if (window == nullptr) return nullptr;
    std::unique_ptr<WindowServices> services(new WindowServices(options, std::move(window), fonts));
    services->renderer_ = Renderer::Create(services->window_->gl(), services->atlas_, options.textures);
    services->options_.textures.clear();  // on the GPU now
    if (services->renderer_ == nullptr) return nullptr;
    // A phone or a touch laptop shows its thumb controls from the start; elsewhere the first
    // finger brings them up.
    services->touchControlsShown_ = SDL_GetNumTouchDevices() > 0;
    return services;
}

WindowServices::~WindowServices() = default;

void WindowServices::Attach(World& world) {
    if (world_ != nullptr) {
        LogWarning("WindowServices: already serving a world; ignoring the second Attach");
        return;
    }
    world_ = &world;
    input_ = world.GetService<Input>();
    if (input_ == nullptr) {
        input_ = &ownInput_;
        ownInput_.Install(world);
    }
    screen_ = world.GetService<UiScreen>();
    if (screen_ == nullptr) {
        screen_ = &ownScreen_;
        ownScreen_.Install(world);
    }
    mixer_ = world.GetService<Mixer>();
    if (mixer_ == nullptr) {
        mixer_ = &ownMixer_;
        ownMixer_.Install(world);
    }
    world.SetService<WindowEvents>(&events_);
    world.SetService<MeshStore>(&meshes_);
    world.SetService<QualitySetting>(&quality_);
    if (world.GetService<TextureCatalogue>() == nullptr) world.SetService<TextureCatalogue>(&textures_);
    damageIndicator_.Install(world);

    keyboard_ = &input_->AddSource<KeyboardMouse>();
    keyboard_->Bind(input_->settings());
    TouchScreen& touch = input_->AddSource<TouchScreen>();
    layout_ = std::make_unique<TouchLayout>(touch, input_->settings().touch);
    if (!options_.touchLayoutFile.empty())
        layout_->SetProfile(TouchLayoutProfile::Load(options_.touchLayoutFile, input_->settings().touch));
    pointers_ = std::make_unique<PointerRouting>(world, touch, *layout_);
    Resized();

    audio_ = AudioDevice::Open(*mixer_);
    world.AddSystem(FramePhase::Render, [this](World& w) { Render(w); });
}

// The audio device was opened on a mixer that may be the world's own, so call this while that
// world still exists.
void WindowServices::Detach() {
    audio_.reset();
}

void WindowServices::PumpEvents() {
    // Whatever opened it (a frame of play, an advertisement over a result), a panel that needs the
    // mouse has a free pointer before any click made while it was on screen is handled.
    if (events_.pointerCaptured_ && PanelNeedsPointer()) SetCaptured(false);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
}

bool WindowServices::PanelNeedsPointer() const {
    return world_ != nullptr && ReleasesPointer::AnyShown(*world_);
}

void WindowServices::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            events_.quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetCaptured(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event);
            break;
        case SDL_MOUSEWHEEL:
            HandleWheel(event);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            EnterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            EnterForeground();
            break;
        case SDL_RENDER_DEVICE_RESET:
            if (renderer_ != nullptr) RebuildRenderer();
            break;
        default:
            break;
    }
}

void WindowServices::HandleKey(const SDL_Event& event) {
    // keyboard_ is set by Attach, so keys pumped before then are dropped.
    if (keyboard_ == nullptr) return;
    const SDL_Scancode code = event.key.keysym.scancode;
    const bool down = event.type == SDL_KEYDOWN;
    // The system repeats a held key; the game gets one KeyDown until the release.
    if (down && event.key.repeat != 0) return;
    if (down &&
        (code == SDL_SCANCODE_F11 || (code == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)))
        return window_->ToggleFullscreen();
    // Escape frees the pointer and then carries on through the key map like other keys.
    if (code == SDL_SCANCODE_ESCAPE && down) SetCaptured(false);
    const std::optional<Key> key = KeyForScancode(code);
    if (!key) return;
    if (down)
        keyboard_->KeyDown(*key);
    else
        keyboard_->KeyUp(*key);
}

void WindowServices::HandleMouse(const SDL_Event& event) {
    if (pointers_ == nullptr) return;
    // A finger's imitation of a mouse: the finger itself is handled already.
    if ((event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID)
        return;
    if (events_.pointerCaptured_) {
        if (event.type == SDL_MOUSEMOTION)
            return keyboard_->MouseMove(
                Vec2(static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)));
        const std::optional<MouseButton> button = ButtonOf(event.button.button);
        if (!button) return;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            keyboard_->MouseButtonDown(*button);
            capturedButtons_.push_back(*button);
        } else {
            keyboard_->MouseButtonUp(*button);
            std::erase(capturedButtons_, *button);
        }
        return;
    }
    if (event.type == SDL_MOUSEMOTION) {
        if (mousePointerDown_) pointers_->Move(kMousePointer, MousePoint(event.motion.x, event.motion.y));
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 point = MousePoint(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONUP) {
        if (mousePointerDown_) pointers_->Up(kMousePointer, point);
        mousePointerDown_ = false;
        return;
    }
    const auto reach =
        touchControlsShown_ ? PointerRouting::Reach::StickAndButtons : PointerRouting::Reach::InterfaceOnly;
    mousePointerDown_ = pointers_->Down(kMousePointer, point, reach) != PointerRouting::Taker::Nobody;
    // A click on the open view is the player asking for mouse look; the click itself fires nothing.
    if (!mousePointerDown_ && !PanelNeedsPointer()) SetCaptured(true);
}

// Each notch is one tap of the wheel's button, whether the pointer is captured or not: switching
// guns with the wheel needs no click into the view first.
void WindowServices::HandleWheel(const SDL_Event& event) {
    if (keyboard_ == nullptr || event.wheel.which == SDL_TOUCH_MOUSEID) return;
    const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
    const MouseButton button = notches > 0 ? MouseButton::WheelUp : MouseButton::WheelDown;
    for (int i = 0; i < std::min(std::abs(notches), 3); ++i) {
        keyboard_->MouseButtonDown(button);
        keyboard_->MouseButtonUp(button);
    }
}

void WindowServices::HandleFinger(const SDL_Event& event) {
    if (pointers_ == nullptr) return;
    touchControlsShown_ = true;
    const SDL_TouchFingerEvent& f = event.tfinger;
    // Normalised to the window, top-left origin: our pixels have theirs at the bottom-left.
    const Vec2 size = window_->drawableSize();
    // On a 1280x720 drawable, a finger at (0.25, 0.25) becomes (320, 540).
    const Vec2 point(f.x * size.x, (1.0f - f.y) * size.y);
    // SDL's finger ids are told apart only within their touch device, so both ids form the key.
    const auto key =
        std::make_pair(static_cast<std::int64_t>(f.touchId), static_cast<std::int64_t>(f.fingerId));
    if (event.type == SDL_FINGERDOWN) {
        // A second down for a finger still listed keeps its pointer number. nextFinger_ only
        // grows, so a new touch never gets the number of an earlier one.
        auto [it, added] = fingers_.try_emplace(key, nextFinger_);
        if (added) ++nextFinger_;
        pointers_->Down(it->second, point, PointerRouting::Reach::AllControls);
        return;
    }
    auto it = fingers_.find(key);
    if (it == fingers_.end()) return;  // went down before we were listening
    if (event.type == SDL_FINGERMOTION) return pointers_->Move(it->second, point);
    pointers_->Up(it->second, point);
    // Forgotten on release, because SDL may use the same finger id for a later touch, which then
    // gets a new number.
    fingers_.erase(it);
}

// With a 640x360 window on a 1280x720 drawable the scale is 2, so the top left point (0, 0)
// becomes (1, 719). The floor of 1 on the window size prevents a division by zero.
Vec2 WindowServices::MousePoint(int x, int y) const {
    const Vec2 drawable = window_->drawableSize();
    const Vec2 points = glm::max(window_->windowSize(), Vec2(1.0f));
    const Vec2 scale = drawable / points;
    // The middle of the pixel under the pointer, counted from the bottom.
    return Vec2((static_cast<float>(x) + 0.5f) * scale.x,
                drawable.y - (static_cast<float>(y) + 0.5f) * scale.y);
}

void WindowServices::Resized() {
    const Vec2 drawable = window_->drawableSize();
    if (screen_ == nullptr) return;                         // not serving a world yet
    if (!(drawable.x > 0.0f && drawable.y > 0.0f)) return;  // minimised: keep the last layout
    screen_->SetSize(drawable);
    if (options_.safeArea) screen_->SetInsets(*options_.safeArea);
    const float perPoint = drawable.x / std::max(window_->windowSize().x, 1.0f);
    layout_->Arrange(screen_->safeArea(),
                     TouchLayout::PixelsPerMm(window_->displayDpi(), perPoint, drawable.y));
}

// Asking for the current state returns at once. If SDL refuses a capture, pointerCaptured_ stays
// false and the next click on the open view tries again.
void WindowServices::SetCaptured(bool captured) {
    if (captured == events_.pointerCaptured_) return;
    events_.pointerCaptured_ = window_->SetPointerCaptured(captured);
    if (events_.pointerCaptured_) return;
    // Buttons held as mouse-look buttons let go with the capture, or fire would stay down.
    for (MouseButton b : capturedButtons_) keyboard_->MouseButtonUp(b);
    capturedButtons_.clear();
}

void WindowServices::EnterBackground() {
    SetCaptured(false);
    // Fingers on the glass now are gone when the game comes back: each lifts where nothing is, so
    // no press turns into a click and no thumb keeps walking.
    const Vec2 nowhere(-1.0e6f);
    if (pointers_ != nullptr) {
        for (const auto& [key, pointer] : fingers_) pointers_->Up(pointer, nowhere);
        if (mousePointerDown_) pointers_->Up(kMousePointer, nowhere);
    }
    fingers_.clear();
    mousePointerDown_ = false;
    // The platform may take the GL context from a game in the background.
    renderer_.reset();
    if (Application* application = TheApplication()) application->EnterBackground();
}

void WindowServices::EnterForeground() {
    if (renderer_ == nullptr && !RebuildRenderer()) {
        if (Application* application = TheApplication()) application->Quit();
        return;
    }
    Resized();
    if (Application* application = TheApplication()) application->EnterForeground();
}

Application* WindowServices::TheApplication() const {
    return world_ != nullptr ? world_->GetService<Application>() : nullptr;
}

bool WindowServices::RebuildRenderer() {
    renderer_.reset();
    renderer_ = Renderer::Create(window_->gl(), atlas_);
    if (renderer_ == nullptr)
        LogError("WindowServices: the GL objects could not be made again; the game ends");
    return renderer_ != nullptr;
}

void WindowServices::Render(World& world) {
    if (renderer_ == nullptr) return;  // in the background
    const auto start = std::chrono::steady_clock::now();
    const Vec2 size = window_->drawableSize();
    builder_.quality = quality_.settings();
    builder_.Build(world, meshes_, size, scene_);
    ui_.clear();
    UiPainter painter(atlas_, ui_);
    // The interface takes presses before the touch controls, so it draws over them.
    if (touchControlsShown_) layout_->Paint(painter);
    PaintWidgets(world, painter, [this](const UiSelectable& s) { return pointers_->Holds(s); });
    damageIndicator_.screenSize = size;
    damageIndicator_.Paint(world, painter, size);
    FrameStats stats;
    stats.buildMs = MillisecondsSince(start);

    const auto submit = std::chrono::steady_clock::now();
    renderer_->Draw(scene_, meshes_, ui_, size, stats, quality_.settings().renderScale);
    stats.submitMs = MillisecondsSince(submit);

    if (options_.screenshot && world.clock().frameCount() == options_.screenshot->frame) {
        screenshotFailed_ = !WriteScreenshot(window_->gl(), size, options_.screenshot->file);
        screenshotDone_ = true;
    }
    window_->Swap();
    renderer_->Presented();
    lastStats_ = stats;
    if (options_.stats)
        if (const std::string line = report_.Add(stats, world.clock().realtime()); !line.empty())
            LogInfo(line);
}

}  // namespace eng
