
/*
 * Renders real frames in a window and checks them in two ways. The first test builds a small
 * scene, lets the services write a PNG of an early frame, reads it back and samples pixels where
 * the sky, ground, gun and HUD should be. The second draws many repeated shapes and reads the
 * frame's statistics to see that they were batched. The scene pointers are filled in by Build and
 * belong to the world, so they are good only between Build and TearDown.
 */
#include <filesystem>
#include <set>

#include "engine/gfx/primitive_meshes.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "tests/engine/platform/window_fixture.h"
#include "tests/support/picture.h"

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Used as a bit position in the culling masks: 1 << 12 selects this layer and its complement
// selects all the others.
constexpr int kWeaponLayer = 12;

using test::Picture;

// Compares channel by channel: with the default tolerance 253 still passes for 255, while 252 in
// any one channel fails.
bool Near(glm::ivec3 pixel, glm::ivec3 expected, int tolerance = 2) {
    const glm::ivec3 d = glm::abs(pixel - expected);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// The picture the acceptance asks for: a lit low-poly yard under a sky, a gun-camera box drawn
// over a world cube that stands nearer to the eye than it, and a HUD with a panel and a label.
struct TestScene : test::WindowFixture {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "fps_window_render_test.png";
    eng::Camera* weaponCamera = nullptr;
    eng::SceneObject* weaponBox = nullptr;
    eng::UiRect* panel = nullptr;
    eng::UiRect* label = nullptr;

    eng::WindowOptions WithScreenshot() {
        eng::WindowOptions o = SmallWindow();
        // Asks for frame 2, which falls within the five frames Shoot is willing to run.
        o.screenshot = eng::ScreenshotRequest{file, 2};
        return o;
    }

    void Build() {
        eng::SceneObject& sun = world->CreateObject("Sun");
        sun.transform().SetLocalEulerAngles({50, 30, 0});
        sun.AddComponent<eng::Light>();

        Shape("Ground", "plane", {0, 0, 0}, {5, 1, 5}, {0.35f, 0.5f, 0.3f, 1});
        Shape("Blue", "cube", {-3, 0.5f, 4}, Vec3(1), {0.15f, 0.3f, 0.95f, 1});
        Shape("Yellow", "cube", {0, 0.5f, 6}, Vec3(1), {0.95f, 0.8f, 0.1f, 1});
        Shape("Cyan", "sphere", {3, 0.5f, 4}, Vec3(1), {0.1f, 0.9f, 0.9f, 1});

        eng::Camera& main = MainCamera({0, 2, -6}, {8, 0, 0});
        // Leaves the weapon layer out of the main camera, so a gun in the picture can only have
        // come from the gun camera.
        main.cullingMask = ~(1 << kWeaponLayer);
        // The gun camera rides on the main one, sees only the weapon layer and keeps the world's
        // colours, clearing depth alone.
        eng::SceneObject& gunEye = world->CreateObject("Weapon Camera");
        gunEye.transform().SetParent(&main.transform(), false);
        weaponCamera = &gunEye.AddComponent<eng::Camera>();
        // The higher depth puts this camera after the main one, so its depth clear happens once
        // the world is already drawn.
        weaponCamera->depth = 1;
        weaponCamera->clearFlags = eng::ClearFlags::DepthOnly;
        weaponCamera->cullingMask = 1 << kWeaponLayer;
        weaponCamera->nearClip = 0.05f;

        weaponBox = &Shape("Gun", "cube", {0, 0, 0}, Vec3(0.25f), {1, 0, 0, 1}, kWeaponLayer);
        weaponBox->transform().SetParent(&main.transform(), false);
        // Relative to the eye: a little right, a little down and one unit ahead.
        weaponBox->transform().localPosition = {0.25f, -0.2f, 1.0f};
        // A world cube half way between the eye and the gun: without the gun camera's own depth it
        // would hide the gun.
        eng::SceneObject& blocker = Shape("Blocker", "cube", {0, 0, 0}, Vec3(0.08f), {0.15f, 0.3f, 0.95f, 1});
        blocker.transform().SetParent(&main.transform(), false);
        // Exactly half the gun's offset, so eye, blocker and gun centre lie on one line and the
        // pixel sampled at the gun's centre is covered by both cubes.
        blocker.transform().localPosition = {0.125f, -0.1f, 0.5f};

        eng::SceneObject& canvas = world->CreateObject("HUD");
        canvas.AddComponent<eng::Canvas>();
        panel = &Widget(canvas, {20, 20}, {160, 80});
        auto& image = panel->object().AddComponent<eng::Image>();
        image.color = {1, 0, 1, 1};
        // A y of 600 is beyond the window's 360 pixels, so these are canvas units. The test asks
        // ScreenRect for the place in pixels.
        label = &Widget(canvas, {20, 600}, {400, 100});
        auto& text = label->object().AddComponent<eng::Text>();
        text.text = "SCORE 42";
        text.fontSize = 60;
        text.color = {0, 0, 0, 1};
    }

    eng::UiRect& Widget(eng::SceneObject& canvas, Vec2 min, Vec2 size) {
        eng::SceneObject& o = world->CreateObject("Widget");
        o.transform().SetParent(&canvas.transform());
        auto& r = o.AddComponent<eng::UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = Vec2(0.0f);
        r.anchoredPosition = min;
        r.sizeDelta = size;
        return r;
    }

    // Deletes any picture left by an earlier run, so that a stale file can't pass for a new one,
    // then runs frames until the services report they are finished. The limit of five keeps a
    // screenshot that is never taken from hanging the test; the caller then finds an empty
    // picture.
    Picture Shoot() {
        std::filesystem::remove(file);
        for (int frame = 0; frame < 5 && !services->finished(); ++frame) {
            services->PumpEvents();
            world->Step(1.0 / 60.0);
        }
        return Picture(file);
    }
};

TEST_F(TestScene, ScreenshotShowsSkyWorldGunOverWorldAndHud) {
    OPEN_WINDOW_OR_SKIP(WithScreenshot());
    Build();
    const Picture picture = Shoot();
    ASSERT_FALSE(picture.rgb.empty()) << "no PNG at " << file;
    const Vec2 size = services->window().drawableSize();
    ASSERT_EQ(picture.width, static_cast<int>(size.x));
    ASSERT_EQ(picture.height, static_cast<int>(size.y));

    std::set<int> colours;
    // Samples every 97th pixel, three bytes each, and packs its channels into one int so the set
    // counts distinct colours. At 640 by 360 that is about 2,400 samples, and as 97 doesn't divide
    // the width they wander across the columns.
    for (size_t i = 0; i < picture.rgb.size(); i += 3 * 97)
        colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "the picture is nearly blank";

    const glm::ivec3 sky = picture.At({size.x / 2, size.y - 3});
    EXPECT_GT(sky.z, 150) << "sky at the top";
    EXPECT_GT(sky.z, sky.x + 40) << "sky at the top is blue";

    // Picture positions count from the bottom, so this is 30 percent of the way up, below the
    // horizon.
    const glm::ivec3 ground = picture.At({size.x / 2, size.y * 0.3f});
    EXPECT_GT(ground.y, ground.z) << "the ground plane faces up and is drawn";

    // Projects the gun's centre through the camera that draws it, which gives the pixel to sample
    // without hard-coding it.
    const Vec3 gunOnScreen = weaponCamera->WorldToScreenPoint(weaponBox->transform().position(), size);
    const glm::ivec3 gun = picture.At(Vec2(gunOnScreen));
    EXPECT_GT(gun.x, 60) << "the gun is lit red over the nearer world cube";
    // The gun is pure red, so light can't add green or blue. The blocker is mostly blue and would
    // fail the blue check if it showed here.
    EXPECT_LT(gun.y, 8);
    EXPECT_LT(gun.z, 8);

    const glm::ivec3 hud = picture.At(panel->ScreenRect().center());
    EXPECT_TRUE(Near(hud, {255, 0, 255}))
        << "HUD panel colour, found " << hud.x << "," << hud.y << "," << hud.z;

    const eng::Rect text = label->ScreenRect();
    int inked = 0;
    // A channel sum below 60 means an average under 20 of 255, so only nearly black pixels count
    // as ink, not soft letter edges.
    for (int y = static_cast<int>(text.min.y); y < static_cast<int>(text.max().y); ++y)
        for (int x = static_cast<int>(text.min.x); x < static_cast<int>(text.max().x); ++x)
            if (const glm::ivec3 p = picture.At(Vec2(x, y)); p.x + p.y + p.z < 60) ++inked;
    EXPECT_GT(inked, 100) << "black label letters in the label's rectangle";
}

// A level's worth of repeated shapes: thirty enemies alike and a ten by ten block of crates.
TEST_F(TestScene, RepeatedShapesAreDrawnInstancedInAFewDrawCalls) {
    OPEN_WINDOW_OR_SKIP();
    MainCamera({0, 6, -20}, {15, 0, 0});
    // i % 10 picks the column and the integer division i / 10 the row: three rows of ten, x from
    // -9 to 9 and z at 0, 3 and 6.
    for (int i = 0; i < 30; ++i)
        Shape("Enemy", "capsule", {(i % 10) * 2.0f - 9.0f, 1, (i / 10) * 3.0f}, Vec3(1),
              {0.8f, 0.2f, 0.2f, 1});
    // Red rises from 0.2 to about 0.79 across the crates, so no two share a colour and the single
    // cube batch has to carry colour per instance.
    for (int i = 0; i < 100; ++i)
        Shape("Crate", "cube", {(i % 10) * 1.5f - 7.0f, 0.5f, 12.0f + (i / 10) * 1.5f}, Vec3(1),
              {0.2f + 0.006f * i, 0.5f, 0.3f, 1});
    services->PumpEvents();
    world->Step(1.0 / 60.0);

    const eng::FrameStats& stats = services->lastFrameStats();
    EXPECT_LT(stats.drawCalls, 150);
    EXPECT_LE(stats.drawCalls, 3) << "sky, one capsule batch, one cube batch";
    EXPECT_EQ(stats.meshInstances, 130);
    const int capsule = eng::MakePrimitive("capsule").triangleCount();
    const int cube = eng::MakePrimitive("cube").triangleCount();
    // The one extra triangle is the sky's, which counts as a draw call and as triangles but not
    // among the 130 mesh instances.
    EXPECT_EQ(stats.triangles, 30 * capsule + 100 * cube + 1);
}

}  // namespace
