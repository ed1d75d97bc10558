// The mission-1 view at 720p on each quality preset: draw calls, triangles, the CPU time to build
// the draw list and to submit it, and the GPU's time (the software driver has no timer queries,
// so it is the wait in glFinish after the submit: the frame time of a driver that draws on the
// CPU). Beside them the driver's floor, a bare clear and finish of the same 720p target. Run with
// SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy on a machine without a screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/mission_start.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_draw_list.h"
#include "engine/platform/window_services.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "game/registry.h"

namespace {

const std::filesystem::path kContent = FPS_SOURCE_DIR "/content";
constexpr eng::Vec2 k720p{1280.0f, 720.0f};

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

eng::WindowOptions At720p(eng::QualityPreset preset) {
    eng::WindowOptions options;
    options.vsync = false;
    options.quality = preset;
    options.textures = eng::LoadSurfaceTextures(kContent);
    return options;
}

void BM_MissionOneView(benchmark::State& state) {
    const auto preset = static_cast<eng::QualityPreset>(state.range(0));
    std::unique_ptr<eng::WindowServices> window = eng::WindowServices::Open(At720p(preset));
    if (window == nullptr) return state.SkipWithError("no OpenGL ES 3 context");
    game::RegisterGameComponents(eng::ComponentRegistry::Global());
    {
        eng::Runtime runtime(eng::RuntimeOptions{kContent, std::nullopt, 1, true});
        window->Attach(runtime.world());
        if (!bench::StartMission(runtime, 0)) {
            window->Detach();
            return state.SkipWithError("mission 1 did not start");
        }
        for (int i = 0; i < 30; ++i)
            runtime.Step(eng::Runtime::kFixedFrame);  // the player standing, gun drawn

        // The window's own builder and renderer are private: the same pair, made the same way.
        const eng::RenderQuality quality = eng::RenderQuality::For(preset);
        eng::UiAtlas atlas;
        std::unique_ptr<eng::Renderer> renderer =
            eng::Renderer::Create(window->window().gl(), atlas, eng::LoadSurfaceTextures(kContent));
        eng::SceneDrawListBuilder builder;
        builder.quality = quality;
        eng::SceneDrawList list;
        const std::vector<eng::UiVertex> noInterface;
        double build = 0, submit = 0, gpu = 0;
        eng::FrameStats stats;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            builder.Build(runtime.world(), window->meshes(), k720p, list);
            build += MicrosecondsSince(start);
            stats = eng::FrameStats{};
            const auto sent = std::chrono::steady_clock::now();
            renderer->Draw(list, window->meshes(), noInterface, k720p, stats, quality.renderScale);
            submit += MicrosecondsSince(sent);
            const auto waited = std::chrono::steady_clock::now();
            window->window().gl().Finish();
            gpu += MicrosecondsSince(waited);
            renderer->Presented();
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
        state.counters["cpu_build_us"] = build / n;
        state.counters["cpu_submit_us"] = submit / n;
        state.counters["gpu_finish_us"] = gpu / n;
        state.SetLabel(std::string(eng::NameOf(preset)));
        renderer.reset();
        window->Detach();
    }
}
BENCHMARK(BM_MissionOneView)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(60);

// The driver's floor: clearing and finishing the same 720p target with nothing drawn.
void BM_RawClearAndFinish720p(benchmark::State& state) {
    std::unique_ptr<eng::WindowServices> window = eng::WindowServices::Open(At720p(eng::QualityPreset::Low));
    if (window == nullptr) return state.SkipWithError("no OpenGL ES 3 context");
    const eng::GlApi& gl = window->window().gl();
    for (auto _ : state) {
        gl.Viewport(0, 0, 1280, 720);
        gl.ClearColor(0.5f, 0.6f, 0.7f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.Finish();
    }
}
BENCHMARK(BM_RawClearAndFinish720p)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
