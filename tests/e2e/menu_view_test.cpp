// The menus as a player sees them, drawn offscreen through the real window path.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "tests/e2e/viewed_run.h"
#include "tests/support/picture.h"

namespace {

using test::Picture;
using test::ViewedRun;

int Brightness(glm::ivec3 c) {
    return (c.r + c.g + c.b) / 3;
}

// A dark rifle must still read on the display at phone size: lit, and set off from its backdrop,
// which is set off from the page.
TEST(MenuView, TheArmourysGunStandsOutFromItsBackdrop) {
    ViewedRun view("armoury", 30);
    if (view.services == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    test::GameRun& run = *view.run;
    run.StartMenu({.cash = 2400});
    run.Tap("MenuCanvas/MainMenuPanel/ArmouryButton");
    run.Tap("MenuCanvas/ArmouryPanel/WeaponButton_1");
    view.StepUntilPictureTaken();
    ASSERT_FALSE(view.services->screenshotFailed());
    const Picture picture(view.file);
    ASSERT_GT(picture.width, 0);

    const eng::Vec2 screen = run.world().Find("MenuCanvas")->GetComponent<eng::Canvas>()->ScreenSize();
    ASSERT_EQ(static_cast<int>(screen.x), picture.width);
    const eng::Camera& camera = *run.world().Find("MenuCamera")->GetComponent<eng::Camera>();
    auto onScreen = [&](const char* path) {
        return eng::Vec2(camera.WorldToScreenPoint(run.world().Find(path)->transform().position(), screen));
    };
    const glm::ivec3 body = picture.At(onScreen("ArmouryDisplay/AssaultRifle/Gun/Body"));
    const eng::Rect details =
        run.world().Find("MenuCanvas/ArmouryPanel/Details")->GetComponent<eng::UiRect>()->ScreenRect();
    // Beside the gun, level with it, just inside the display.
    const eng::Vec2 besideAt(details.min.x - 30.0f,
                             onScreen("ArmouryDisplay/AssaultRifle/Gun/Body").y + 60.0f);
    const glm::ivec3 backdrop = picture.At(besideAt);
    const glm::ivec3 page = picture.At({details.min.x - 2.0f, 12.0f});

    EXPECT_GT(Brightness(body), 25) << "the gun is lit";
    EXPECT_GT(Brightness(backdrop) - Brightness(body), 25) << "the gun stands out from the backdrop";
    EXPECT_GT(Brightness(backdrop) - Brightness(page), 25) << "the display stands out from the page";
}

}  // namespace
