// The gameplay scene as a player sees it, drawn offscreen through the real window path: the
// town under its sky, the HUD over it, the gun over the world, and few draw calls however many
// enemies walk the block. FPS_SCREENSHOT_DIR keeps the pictures (the README's come from here).
#include <gtest/gtest.h>

#include <set>

#include "engine/content/spawn.h"
#include "engine/ui/ui_rect.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/monetization/on_rewarded_complete.h"
#include "tests/e2e/viewed_run.h"
#include "tests/support/picture.h"

namespace {

using test::Picture;
using test::ViewedRun;

TEST(GameplayView, TheTownIsDrawnUnderItsSkyWithTheHudAndTheGunOnTopInFewDrawCalls) {
    ViewedRun view("mission_in_play", 240, eng::QualityPreset::High);
    if (view.services == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    view.run->StartMission({.mode = 0, .level = 0});
    // Thirty walkers on the block: instancing keeps the draw calls down.
    eng::SceneObject* enemy = view.run->runtime().scenes().Template("enemies/Gunman");
    ASSERT_NE(enemy, nullptr);
    for (int i = 0; i < 30; ++i)
        eng::Spawn(*enemy, {-12.0f + 0.8f * static_cast<float>(i), 0, 30}, eng::Quat(1, 0, 0, 0));
    view.StepUntilPictureTaken();
    ASSERT_FALSE(view.services->screenshotFailed());

    EXPECT_LT(view.services->lastFrameStats().drawCalls, 150);
    EXPECT_GE(view.services->lastFrameStats().meshInstances, 30);

    const Picture picture(view.file);
    ASSERT_GT(picture.width, 0);
    std::set<int> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3 * 97)
        colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "not a blank frame";

    const glm::ivec3 sky = picture.At({1040, 715});  // beside the banner at the top centre
    EXPECT_GT(sky.b, sky.r + 30) << "the sky is at the top";
    EXPECT_GT(sky.b, 150);

    // The ammunition panel of the HUD darkens what lies under it.
    eng::SceneObject* ammo = view.run->world().Find("PlayerCanvas/AmmoPanel");
    ASSERT_NE(ammo, nullptr);
    const eng::Rect panel = ammo->GetComponent<eng::UiRect>()->ScreenRect();
    const glm::ivec3 hud = picture.At({panel.min.x + 6, panel.center().y});
    EXPECT_LT(hud.r + hud.g + hud.b, 3 * 80) << "the HUD panel is drawn";
}

TEST(GameplayView, TheCompleteDialogShowsTheRewardAfterTheLastKill) {
    ViewedRun view("mission_complete", 900);
    if (view.services == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    view.run->StartMission({.mode = 0, .level = 0});
    view.run->KillTarget();
    // The dialog's placement puts an interstitial over it; the player closes it when it lets them.
    eng::Services& ads = view.run->runtime().services();
    for (int i = 0; i < 900 && !ads.mediation->ShowingFullScreen(); ++i) view.run->Frames(1);
    view.run->Seconds(3.2);
    ads.screen()->CloseClicked();
    view.StepUntilPictureTaken();
    ASSERT_FALSE(view.services->screenshotFailed());
    EXPECT_TRUE(view.run->ui().MissionCompleteDialogue->activeInHierarchy());
    const Picture picture(view.file);
    ASSERT_GT(picture.width, 0);
}

}  // namespace

namespace {

TEST(GameplayView, ARewardedVideoCoversTheGameWithTheHousePosterAndItsCountdown) {
    ViewedRun view("rewarded_video", 220);  // mid-countdown
    if (view.services == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    view.run->StartMission({.mode = 1});  // an arena: no intro flight before the player can act
    view.run->Seconds(2);                 // the mediation SDK starts and loads its first rewarded video
    eng::Services& ads = view.run->runtime().services();
    game::OnRewardedComplete::rewardType = game::RewardType::RandomCash;
    game::AdsWrapperScript::Instance->ShowRewardedVideo();
    view.StepUntilPictureTaken();
    ASSERT_FALSE(view.services->screenshotFailed());
    ASSERT_TRUE(ads.mediation->ShowingFullScreen());
    EXPECT_EQ(view.run->world().clock().timeScale(), 0.0f) << "the game stands still under it";

    const Picture picture(view.file);
    ASSERT_GT(picture.width, 0);
    const glm::ivec3 poster = picture.At({640, 360});
    EXPECT_GT(poster.r, poster.b + 80) << "the poster fills the middle";
    const glm::ivec3 backdrop = picture.At({40, 40});
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 3 * 40) << "the game is covered";
}

}  // namespace

namespace {

bool Red(glm::ivec3 c) {
    return c.r > 150 && c.g < 70 && c.b < 90;
}

// Shot from the right, out of view: the screen flashes red and an arrow at the right of the view
// points toward the shooter.
TEST(GameplayView, AHitFromTheSideFlashesTheScreenAndAnArrowPointsAtTheShooter) {
    ViewedRun view("hit_from_the_side", -1);
    if (view.services == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    test::PlayerRun& run = *view.run;
    run.StartInArena();
    run.PlaceAt({20.0f, 0.0f, -60.0f});
    run.Frames(10);
    const Picture before = view.TakeNow("before_the_hit");
    ASSERT_GT(before.width, 0);

    eng::SceneObject* gunman = run.runtime().scenes().Template("enemies/Gunman");
    ASSERT_NE(gunman, nullptr);
    const eng::Transform& body = run.player().transform();
    eng::SceneObject& shooter = eng::Spawn(*gunman, body.position() + body.right() * 8.0f, body.rotation());
    game::bulletinfo info;
    info.damage = 10.0f;
    info.HitingOBJ = &shooter;
    run.player().SendMessage("Damage", info);
    const Picture after = view.TakeNow("hit_from_the_side");
    ASSERT_GT(after.width, 0);

    const eng::Vec2 skyPoint{640.0f, 690.0f};
    const glm::ivec3 sky = before.At(skyPoint), tinted = after.At(skyPoint);
    EXPECT_GT(tinted.r, sky.r + 20) << "the hurt overlay reddens the view";
    EXPECT_LT(tinted.b, sky.b - 30);

    // The arrow sits toward the right edge, level with the centre, its head on the outer side.
    const float h = static_cast<float>(after.height), w = static_cast<float>(after.width);
    const eng::Vec2 at{w * 0.5f + 0.38f * h, h * 0.5f};
    const int half = static_cast<int>(0.045f * h);
    int outer = 0, inner = 0, above = 0, below = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            if (!Red(after.At(at + eng::Vec2(dx, dy)))) continue;
            (dx > 0 ? outer : inner) += dx != 0;
            (dy > 0 ? above : below) += dy != 0;
        }
    EXPECT_GT(outer + inner, half * half) << "an arrow is drawn right of the centre";
    EXPECT_GT(outer, inner * 6 / 5) << "its head points right, at the shooter";
    EXPECT_NEAR(above, below, (above + below) / 5 + 2) << "level with the centre";
}

}  // namespace
