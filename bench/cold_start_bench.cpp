// From nothing to the first drawn frame of the main menu, as a player starts the game on a phone
// that has played before (a warm data directory): the window and its renderer, the engine, the
// splash with the services it keeps, and the main menu loaded behind the loading overlay and
// drawn once. Beside it, the bare libraries' first frame: SDL, a window, a GLES context, one clear
// and one swap. Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy on a machine without a
// screen.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/platform/window_services.h"
#include "engine/runtime/runtime.h"
#include "game/registry.h"

namespace {

const std::filesystem::path kContent = FPS_SOURCE_DIR "/content";

std::filesystem::path WarmDataDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "fps-cold-start-bench";
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        auto prefs = eng::PreferenceStore::Open(d);
        prefs->SetInt("VeryFirstTimeEntery", 1);  // past the privacy dialog, as a returning player
        return d;
    }();
    return dir;
}

// One start, timed from before the window opens to the end of the first frame the main menu drew.
double StartToFirstMenuFrame() {
    const auto begin = std::chrono::steady_clock::now();
    eng::WindowOptions options;
    options.vsync = false;
    options.sprites = eng::LoadSpriteShapes(kContent);
    std::unique_ptr<eng::WindowServices> window = eng::WindowServices::Open(options);
    if (window == nullptr) return -1.0;
    game::RegisterGameComponents(eng::ComponentRegistry::Global());
    double seconds = -1.0;
    {
        eng::Runtime runtime(eng::RuntimeOptions{kContent, WarmDataDir(), 1, false});
        window->Attach(runtime.world());
        if (runtime.scenes().Load("Splash", eng::Scenes::LoadMode::Single)) {
            for (int frame = 0; frame < 10000; ++frame) {
                window->PumpEvents();
                runtime.Step(eng::Runtime::kFixedFrame);
                const eng::Scene* active = runtime.world().activeScene();
                if (active != nullptr && active->name() == "MainMenu") {
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                    break;
                }
            }
        }
        window->Detach();
    }
    return seconds;
}

void BM_ColdStartToFirstMainMenuFrame(benchmark::State& state) {
    StartToFirstMenuFrame();  // the data directory and the disk cache warm, as on a phone played before
    for (auto _ : state) {
        const double seconds = StartToFirstMenuFrame();
        if (seconds < 0.0) {
            state.SkipWithError("no window, or the main menu never came");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ColdStartToFirstMainMenuFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The libraries alone: SDL's video, a window, a GLES 3 context, a clear and a swap.
void BM_RawSdlGlesFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                                              720, SDL_WINDOW_OPENGL);
        SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        if (context == nullptr) {
            state.SkipWithError(SDL_GetError());
            if (window != nullptr) SDL_DestroyWindow(window);
            SDL_Quit();
            return;
        }
        using ClearColor = void (*)(float, float, float, float);
        using Clear = void (*)(unsigned);
        using Finish = void (*)();
        reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"))(0.1f, 0.1f, 0.1f, 1.0f);
        reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"))(0x00004000);  // colour buffer
        reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))();
        SDL_GL_SwapWindow(window);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
}
BENCHMARK(BM_RawSdlGlesFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
