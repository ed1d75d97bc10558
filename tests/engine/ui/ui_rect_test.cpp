/*
 * Checks how anchors, pivot, position and size delta become a rectangle in screen pixels, and how
 * the canvas scale is derived from the screen size. Two tables drive the parameterized tests, one
 * of layouts and one of scales. Separate tests cover a rectangle nested in another, a world with
 * no screen service, and unusable sizes, where the canvas falls back to a scale of 1. Expected
 * pixels are canvas units multiplied by the scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/field_limits.h"
#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Vec2;

// The expected rectangle is given at scale 1; the test multiplies it for the larger screen, so a
// row must not include any scaling itself.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 min, size;  // expected in screen pixels at 1280x720
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// The same layout on a screen twice as large lands on exactly twice the pixels.
TEST_P(Layout, AnchorsAndPivotGiveTheScreenRectAtEveryScale) {
    const LayoutCase& c = GetParam();
    for (float scale : {1.0f, 2.0f}) {
        // A new fixture for each scale, so no state from the first size can affect the second.
        test::UiFixture ui;
        ui.screen.SetSize(Vec2(1280, 720) * scale);
        eng::SceneObject& o = ui.world.CreateObject("Panel");
        o.transform().SetParent(&ui.canvasObject.transform());
        auto& r = o.AddComponent<eng::UiRect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
        EXPECT_FLOAT_EQ(ui.canvas.ScaleFactor(), scale);
        const eng::Rect rect = r.ScreenRect();
        EXPECT_FLOAT_EQ(rect.min.x, c.min.x * scale) << "at scale " << scale;
        EXPECT_FLOAT_EQ(rect.min.y, c.min.y * scale) << "at scale " << scale;
        EXPECT_FLOAT_EQ(rect.size.x, c.size.x * scale) << "at scale " << scale;
        EXPECT_FLOAT_EQ(rect.size.y, c.size.y * scale) << "at scale " << scale;
    }
}

// Size is the anchor span plus sizeDelta, and the pivot point sits at the anchor reference plus
// anchoredPosition. For the bottom strip, the width is 1280 - 40 = 1240 and the left edge is 640 -
// 0.5 * 1240 = 20. For the top right corner, x is 1280 - 20 - 100 = 1160 and y is 720 - 10 - 50 =
// 660.
const LayoutCase kLayouts[] = {
    {"CentredOnTheScreen",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {540, 310},
     {200, 100}},
    {"PinnedToTopRightWithPivotInTheCorner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -10},
     {100, 50},
     {1160, 660},
     {100, 50}},
    {"StretchedAcrossTheBottomWithMargins",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 30},
     {-40, 80},
     {20, 30},
     {1240, 80}},
    {"FillsTheScreenInsetByPadding",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-100, -100},
     {50, 50},
     {1180, 620}},
};

// The row's name becomes part of the test name, so it must be unique within the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, Layout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The table tests run under the suite name Table/Layout, so this plain test in Layout does not
// share their parameterized fixture.
TEST(Layout, ChildIsLaidOutInsideItsParentRect) {
    test::UiFixture ui;
    ui.screen.SetSize({2560, 1440});
    eng::SceneObject& panel = ui.Place("Panel", {100, 100}, {400, 300});
    eng::SceneObject& child = ui.Place("Child", {0, 0}, {0, 0}, &panel);
    auto& r = *child.GetComponent<eng::UiRect>();
    // The anchors take the right half of the 400 wide panel, 200 units, and sizeDelta trims 20.
    // Place left the pivot at 0, so the left edge stays at 100 + 200 and the whole trim comes off
    // the right side.
    r.anchorMin = {0.5f, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {-20, 0};
    const eng::Rect rect = r.ScreenRect();
    EXPECT_FLOAT_EQ(rect.min.x, 2 * (100 + 200));
    EXPECT_FLOAT_EQ(rect.min.y, 2 * 100);
    EXPECT_FLOAT_EQ(rect.size.x, 2 * (200 - 20));
    EXPECT_FLOAT_EQ(rect.size.y, 2 * 300);
}

struct ScaleCase {
    const char* name;
    Vec2 screen;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsWidthHeightOrTheirGeometricBlend) {
    test::UiFixture ui;
    ui.screen.SetSize(GetParam().screen);
    ui.canvas.matchWidthOrHeight = GetParam().match;
    EXPECT_FLOAT_EQ(ui.canvas.ScaleFactor(), GetParam().expected);
}

// Against a 1280x720 reference, 2560x720 has a width ratio of 2 and a height ratio of 1; halfway
// is sqrt(2 * 1), not the average 1.5. For 640x360 both ratios are 0.5, so the match value makes
// no difference.
const ScaleCase kScales[] = {
    {"WideScreenMatchingWidth", {2560, 720}, 0.0f, 2.0f},
    {"WideScreenMatchingHeight", {2560, 720}, 1.0f, 1.0f},
    {"WideScreenHalfway", {2560, 720}, 0.5f, std::sqrt(2.0f)},
    {"SmallPhone", {640, 360}, 0.5f, 0.5f},
};

INSTANTIATE_TEST_SUITE_P(Table, CanvasScale, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, WithoutAScreenServiceTheCanvasUsesTheReferenceSizeAndSaysSo) {
    // Capturing starts before the canvas is added, because the message is expected as soon as
    // AddComponent returns.
    eng::LogCapture log;
    eng::World world;
    eng::SceneObject& o = world.CreateObject("Hud");
    auto& canvas = o.AddComponent<eng::Canvas>();
    EXPECT_EQ(log.Count("no UI screen"), 1);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.ScreenSize(), Vec2(1280, 720));
}

TEST(Layout, BadScreenSizesAndCanvasValuesFallBackWithALogLine) {
    test::UiFixture ui;
    eng::LogCapture log;
    // One zero dimension is enough to have the whole size refused, and the screen keeps 1280x720.
    ui.screen.SetSize({0, 720});
    EXPECT_EQ(ui.screen.size(), Vec2(1280, 720));
    EXPECT_EQ(log.Count("ignoring screen size"), 1);

    ui.canvas.referenceResolution = {0, 0};
    std::vector<std::string> problems;
    eng::CheckComponent(ui.canvas, problems);
    // An assertion that ends the test, because the next line reads problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("referenceResolution: expected"), std::string::npos);
    EXPECT_FLOAT_EQ(ui.canvas.ScaleFactor(), 1.0f);
}

}  // namespace
