// A phone sends the game to the background and back: the window lets go of every GL object and
// the fingers on the glass, draws nothing meanwhile, and on return draws the same picture again.
#include <SDL.h>

#include <filesystem>

#include "engine/platform/application.h"
#include "tests/engine/platform/window_fixture.h"
#include "tests/support/picture.h"

namespace {

struct Lifecycle : test::WindowFixture {
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("fps_window_lifecycle_" + std::to_string(::getpid()) + ".png");
    eng::Application application;
    int backgrounds = 0, foregrounds = 0;

    void OnBackground() { ++backgrounds; }
    void OnForeground() { ++foregrounds; }

    void Send(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
        services->PumpEvents();
    }
    // The picture of the next frame; empty when nothing was drawn.
    test::Picture Shoot() {
        std::filesystem::remove(file);
        services->RequestScreenshot({file, world->clock().frameCount() + 1});
        for (int i = 0; i < 2; ++i) world->Step(1.0 / 60.0);
        return test::Picture(file);
    }
    void TearDown() override {
        std::filesystem::remove(file);
        test::WindowFixture::TearDown();
    }
};

TEST_F(Lifecycle, TheWindowAsksForLandscapeAndAScreenThatStaysOn) {
    OPEN_WINDOW_OR_SKIP();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_ORIENTATIONS), "LandscapeLeft LandscapeRight");
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
}

TEST_F(Lifecycle, TheBackgroundDropsTheGlObjectsAndTheWayBackDrawsTheSamePicture) {
    OPEN_WINDOW_OR_SKIP();
    world->SetService(&application);
    application.wentToBackground.Add(static_cast<Lifecycle*>(this), &Lifecycle::OnBackground);
    application.cameToForeground.Add(static_cast<Lifecycle*>(this), &Lifecycle::OnForeground);
    Shape("Red", "cube", {0, 0, 3}, eng::Vec3(1.5f), {0.9f, 0.1f, 0.1f, 1});
    MainCamera({0, 0, 0}, {0, 0, 0});
    const eng::Vec2 middle(320, 180);
    const test::Picture before = Shoot();
    ASSERT_GT(before.width, 0);

    Send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(application.inBackground());
    EXPECT_FALSE(services->drawing());
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(Shoot().width, 0) << "a frame was drawn in the background";
    Send(SDL_APP_WILLENTERBACKGROUND);  // said twice, told once
    EXPECT_EQ(backgrounds, 1);

    Send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(application.inBackground());
    EXPECT_TRUE(services->drawing());
    EXPECT_EQ(foregrounds, 1);
    const test::Picture after = Shoot();
    ASSERT_GT(after.width, 0);
    EXPECT_EQ(after.At(middle), before.At(middle));
    EXPECT_GT(after.At(middle).r, 150) << "the cube's mesh was not uploaded again";
}

}  // namespace
