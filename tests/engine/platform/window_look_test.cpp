// The frame's looks as the presets draw them: the sun's shadow on the ground, the surface
// textures on a facade, and the world drawn at a share of the window's pixels.
#include <filesystem>

#include "engine/content/surface_textures.h"
#include "engine/render/light.h"
#include "tests/engine/platform/window_fixture.h"
#include "tests/support/picture.h"

namespace {

using eng::QualityPreset;
using eng::Vec3;
using test::Picture;

int Brightness(glm::ivec3 p) {
    return p.x + p.y + p.z;
}

struct WindowLook : test::WindowFixture {
    std::filesystem::path file;

    eng::WindowOptions At(QualityPreset quality, const char* name) {
        eng::WindowOptions o = SmallWindow();
        o.quality = quality;
        o.textures = eng::LoadSurfaceTextures(FPS_SOURCE_DIR "/content");
        file = std::filesystem::temp_directory_path() / name;
        o.screenshot = eng::ScreenshotRequest{file, 2};
        return o;
    }
    Picture Draw() {
        for (int i = 0; i < 3 && !services->finished(); ++i) {
            services->PumpEvents();
            world->Step(1.0 / 60.0);
        }
        EXPECT_FALSE(services->screenshotFailed());
        return Picture(file);
    }
    // A car-sized box on a grey yard under a high sun from the left; the camera looks down on
    // both, so the shadow falls right of the car, on open ground in view.
    void CarInTheSun() {
        eng::SceneObject& sun = world->CreateObject("Sun");
        sun.transform().SetLocalEulerAngles({60, 90, 0});  // shining towards +X, 60 degrees down
        sun.AddComponent<eng::Light>();
        Shape("Ground", "cube", {0, -0.5f, 0}, {60, 1, 60}, {0.6f, 0.6f, 0.6f, 1});
        Shape("Car", "cube", {-2, 0.75f, 6}, {1.9f, 1.5f, 4.4f}, {0.8f, 0.2f, 0.2f, 1});
        MainCamera({0, 9, -4}, {45, 0, 0});
    }
};

// Shadow on: the ground right of the car, where the sun is blocked, is darker than open ground
// further right; shadow off: the two spots are the same grey.
TEST_F(WindowLook, TheGroundBesideACarIsShadedOnlyWhenShadowsAreOn) {
    struct Case {
        QualityPreset quality;
        bool shaded;
    };
    for (const Case c : {Case{QualityPreset::High, true}, Case{QualityPreset::Medium, true},
                         Case{QualityPreset::Low, false}}) {
        SCOPED_TRACE(std::string(eng::NameOf(c.quality)));
        TearDown();
        OPEN_WINDOW_OR_SKIP(At(c.quality, "fps_window_look_shadow.png"));
        CarInTheSun();
        const Picture picture = Draw();
        ASSERT_GT(picture.width, 0);
        eng::Camera* camera = eng::Camera::Main(*world);
        const eng::Vec2 size(static_cast<float>(picture.width), static_cast<float>(picture.height));
        // 0.6 m right of the car's side: its 1.5 m height shades some 0.85 m of ground there.
        const Vec3 shaded = camera->WorldToScreenPoint({-0.45f, 0.0f, 6.0f}, size);
        const Vec3 open = camera->WorldToScreenPoint({3.5f, 0.0f, 6.0f}, size);
        const int under = Brightness(picture.At({shaded.x, shaded.y}));
        const int sunlit = Brightness(picture.At({open.x, open.y}));
        if (c.shaded)
            EXPECT_LT(under, sunlit - 60) << "the car's shadow darkens the ground";
        else
            EXPECT_NEAR(under, sunlit, 6) << "no shadow: the ground is one grey";
    }
}

double Variance(const Picture& picture, int x0, int y0, int x1, int y1) {
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double l = Brightness(picture.At({static_cast<float>(x), static_cast<float>(y)})) / 3.0;
            sum += l;
            squares += l * l;
            ++n;
        }
    const double mean = sum / n;
    return squares / n - mean * mean;
}

// A brick facade filling the view shows its courses and windows; the same wall untextured is one
// flat colour.
TEST_F(WindowLook, ATexturedFacadeShowsDetailWhereAPlainOneIsFlat) {
    double variance[2] = {0, 0};
    for (int textured = 0; textured < 2; ++textured) {
        TearDown();
        OPEN_WINDOW_OR_SKIP(At(QualityPreset::Low, "fps_window_look_facade.png"));
        eng::SceneObject& sun = world->CreateObject("Sun");
        sun.transform().SetLocalEulerAngles({30, 20, 0});
        sun.AddComponent<eng::Light>();
        eng::SceneObject& wall = Shape("Facade", "cube", {0, 6, 10}, {16, 12, 1}, {0.8f, 0.45f, 0.3f, 1});
        if (textured == 1) wall.GetComponent<eng::MeshRenderer>()->texture = "brick";
        MainCamera({0, 6, 0}, {0, 0, 0});
        const Picture picture = Draw();
        ASSERT_GT(picture.width, 0);
        variance[textured] = Variance(picture, 120, 60, 520, 300);
    }
    EXPECT_LT(variance[0], 4.0) << "a plain wall is one colour";
    EXPECT_GT(variance[1], 100.0) << "bricks, mortar and windows";
}

// Medium draws the world at 90 % of the pixels and stretches it; the interface and the picture
// keep the window's size.
TEST_F(WindowLook, AScaledWorldStillFillsTheWholeWindow) {
    OPEN_WINDOW_OR_SKIP(At(QualityPreset::Medium, "fps_window_look_scaled.png"));
    Shape("Ground", "cube", {0, -0.5f, 0}, {60, 1, 60}, {0.2f, 0.7f, 0.2f, 1});
    MainCamera({0, 3, -4}, {30, 0, 0});
    const Picture picture = Draw();
    ASSERT_EQ(picture.width, 640);
    const glm::ivec3 corner = picture.At({636, 3});
    EXPECT_GT(corner.y, corner.x + 40) << "the ground reaches the window's far corner";
}

}  // namespace
