#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/window_services.h"
#include "tests/e2e/player_run.h"
#include "tests/support/picture.h"

namespace test {

// A game run drawn offscreen through the real window path, its frame `frame` written as a PNG.
// FPS_SCREENSHOT_DIR keeps the pictures (the README's come from there). It draws at the quality
// given (low, the plain frame, unless a test asks for more). The window comes first,
// so the services it lends outlive the world's objects, as in the game; without an OpenGL ES 3
// context `services` is empty and the test skips.
struct ViewedRun {
    std::filesystem::path file;
    std::unique_ptr<eng::WindowServices> services;
    std::unique_ptr<PlayerRun> run;  // with scripted thumbs, for the views of play

    ViewedRun(const std::string& name, int frame, eng::QualityPreset quality = eng::QualityPreset::Low) {
        const char* keep = std::getenv("FPS_SCREENSHOT_DIR");
        file = (keep != nullptr ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) /
               (name + ".png");
        eng::WindowOptions options;
        options.vsync = false;
        options.screenshot = eng::ScreenshotRequest{file, frame};
        options.sprites = eng::LoadSpriteShapes(FPS_SOURCE_DIR "/content");
        options.textures = eng::LoadSurfaceTextures(FPS_SOURCE_DIR "/content");
        options.quality = quality;
        services = eng::WindowServices::Open(options);
        if (services == nullptr) return;
        run = std::make_unique<PlayerRun>();
        services->Attach(run->world());
    }
    ~ViewedRun() {
        if (services != nullptr) services->Detach();
        run.reset();
    }
    // A picture of the frame after next, into a file of its own beside `file`, once the scene
    // stands where the test wants it.
    Picture TakeNow(const std::string& name) {
        const std::filesystem::path where = file.parent_path() / (name + ".png");
        services->RequestScreenshot({where, run->world().clock().frameCount() + 2});
        StepUntilPictureTaken();
        EXPECT_FALSE(services->screenshotFailed());
        return Picture(where);
    }
    void StepUntilPictureTaken() {
        for (int i = 0; i < 2000 && !services->finished(); ++i) {
            services->PumpEvents();
            run->Frames(1);
        }
    }
};

}  // namespace test
