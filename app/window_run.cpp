#include "app/window_run.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>

#include "app/commands.h"
#include "engine/core/log.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window_services.h"
#include "engine/runtime/runtime.h"
#include "game/progress/pref_keys.h"

namespace app {

namespace {

// Read before the window opens: its edge smoothing is chosen then. Out-of-range values read as the
// default, as an unreadable store does.
eng::QualityPreset StoredQuality(const std::optional<std::filesystem::path>& dataDir) {
    const int absent = game::keys::GraphicsQuality.absent;
    int stored = absent;
    if (dataDir)
        if (auto store = eng::PreferenceStore::Open(*dataDir))
            stored = store->GetInt(game::keys::GraphicsQuality.name, absent);
    return eng::QualityPresetFromIndex(stored, static_cast<eng::QualityPreset>(absent));
}

int Loop(eng::Runtime& runtime, eng::WindowServices& services, const eng::WindowOptions& window,
         PlaySession* session) {
    // A screenshot run steps exactly as a headless run does, so the same seed gives the same
    // picture; play follows the real clock.
    const bool fixedStep = window.screenshot.has_value();
    int cap = services.quality().settings().frameRateCap;
    auto paced = [&] {
        return std::min(static_cast<double>(services.window().refreshRate()), static_cast<double>(cap));
    };
    eng::FramePacer pacer(paced());
    auto last = std::chrono::steady_clock::now();
    while (!services.finished() && !runtime.application().quitRequested()) {
        services.PumpEvents();
        const auto now = std::chrono::steady_clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        const double step = fixedStep ? eng::Runtime::kFixedFrame : real;
        runtime.Step(step);
        if (session != nullptr && session->AfterFrame(step)) break;
        if (fixedStep) continue;
        if (services.quality().settings().frameRateCap != cap) {  // the player picked another preset
            cap = services.quality().settings().frameRateCap;
            pacer = eng::FramePacer(paced());
        }
        pacer.Wait();
    }
    const int picture = services.screenshotFailed() ? 1 : 0;
    if (session == nullptr) return picture;
    // A picture taken in the middle of a run is what was asked for, not a run that failed.
    const bool stoppedForPicture = window.screenshot && !session->over();
    const int code = session->Finish();
    return stoppedForPicture ? picture : code;
}

}  // namespace

int RunWindow(const GameOptions& options, const eng::WindowOptions& window, const PlayOptions& play) {
    // Opened before the runtime: the services it lends the world outlive the world's objects.
    eng::WindowOptions withSprites = window;
    withSprites.sprites = eng::LoadSpriteShapes(options.contentRoot);
    withSprites.textures = eng::LoadSurfaceTextures(options.contentRoot);
    withSprites.quality = options.quality.value_or(StoredQuality(options.dataDir));
    if (options.dataDir) withSprites.touchLayoutFile = *options.dataDir / "touch_layout.json";
    std::unique_ptr<eng::WindowServices> services = eng::WindowServices::Open(withSprites);
    if (services == nullptr) {
        if (window.screenshot) return 1;  // a picture was asked for and can't be made
        eng::LogWarning("fps: no window could be opened; running headless");
        return RunHeadless(options, play);
    }
    RegisterComponents();
    int code = 1;
    {
        // A screenshot run replays like a headless one, and so must a recorded one; play keeps
        // drawing while scenes load.
        eng::Runtime runtime(eng::RuntimeOptions{options.contentRoot, options.dataDir, options.seed,
                                                 window.screenshot.has_value() || !play.record.empty()});
        services->Attach(runtime.world());
        // SDL hands the address to the platform's own opener, never to a shell.
        runtime.application().SetUrlOpener(
            [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        std::optional<PlaySession> session;
        if (play.active()) {
            session.emplace(runtime, play, nullptr, options.contentRoot, options.seed, std::cout, std::cerr);
            session->Prepare(options.scene);
        }
        if (runtime.scenes().Load(options.scene, eng::Scenes::LoadMode::Single))
            code = Loop(runtime, *services, window, session ? &*session : nullptr);
        services->Detach();
    }
    return code;
}

}  // namespace app
