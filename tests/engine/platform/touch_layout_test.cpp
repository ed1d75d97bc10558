#include <gtest/gtest.h>

#include "engine/platform/touch_layout.h"
#include "tests/support/controls.h"

namespace {

using eng::Rect;
using eng::Vec2;

struct LaidOut : ::testing::Test {
    eng::TouchScreen screen;
    eng::TouchLayout layout{screen, test::FixtureControls().touch};
};

TEST_F(LaidOut, ControlsKeepTheirMillimetresFromTheirCorner) {
    layout.Arrange(Rect{Vec2(0.0f), Vec2(1280, 720)}, 10);
    EXPECT_EQ(layout.stick()->center, Vec2(160, 160)) << "16 mm from the bottom-left";
    EXPECT_EQ(layout.stick()->radius, 120.0f);
    EXPECT_EQ(layout.Button("Fire1")->area.center, Vec2(1280 - 110, 110)) << "11 mm from the bottom-right";
    EXPECT_EQ(layout.Button("Fire1")->area.radius, 70.0f);
    EXPECT_EQ(layout.Button("Reload"), nullptr) << "not on screen in this plan";
}

TEST_F(LaidOut, TheUsableAreaMovesEveryControlInside) {
    layout.Arrange(Rect{Vec2(100, 40), Vec2(1080, 640)}, 10);
    EXPECT_EQ(layout.stick()->center, Vec2(260, 200));
    EXPECT_EQ(layout.Button("Fire1")->area.center, Vec2(1180 - 110, 150));
}

TEST_F(LaidOut, TheMouseReachesTheStickAndButtonsButNotTheLookPad) {
    layout.Arrange(Rect{Vec2(0.0f), Vec2(1280, 720)}, 10);
    EXPECT_TRUE(layout.OnControl(layout.stick()->center));
    EXPECT_TRUE(layout.OnControl(layout.Button("Jump")->area.center));
    EXPECT_FALSE(layout.OnControl({900, 600})) << "open look area";
}

TEST(TouchLayout, DensityComesFromTheDisplayElseAPhoneAtTheReferenceHeight) {
    EXPECT_FLOAT_EQ(eng::TouchLayout::PixelsPerMm(254, 2.0f, 1000), 20.0f) << "10 px/mm, two pixels a point";
    // With no density given, 720 pixels of height count as 400 dpi, or about 15.7 px/mm. The guess
    // grows with the height, so 1440 gives 800 dpi.
    EXPECT_FLOAT_EQ(eng::TouchLayout::PixelsPerMm(0, 1.0f, 720), 400 / 25.4f);
    EXPECT_FLOAT_EQ(eng::TouchLayout::PixelsPerMm(0, 1.0f, 1440), 800 / 25.4f);
}

TEST(TouchLayout, APlanWithoutStickOrLookStillLaysOutItsButtons) {
    eng::TouchScreen screen;
    eng::ControlSettings::Touch plan;
    plan.buttons.push_back({"Fire1", "FIRE", "", {eng::ControlSettings::Corner::TopLeft, {10, 10}}, 10});
    eng::TouchLayout layout(screen, plan);
    layout.Arrange(Rect{Vec2(0.0f), Vec2(800, 400)}, 2);
    EXPECT_EQ(layout.stick(), nullptr);
    EXPECT_EQ(layout.Button("Fire1")->area.center, Vec2(20, 380));
}

}  // namespace
