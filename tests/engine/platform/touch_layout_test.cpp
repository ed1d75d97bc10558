/*
 * Lays the thumb controls out on screens of several sizes and densities and measures what comes
 * back, with no window or world involved. A screen's pixel size and its pixels per millimetre go
 * into Arrange, and the tests then read the stick and button circles from the layout. The density
 * calculation and the hit test for the mouse are checked separately, with fixed numbers.
 */
#include <gtest/gtest.h>

#include "engine/platform/touch_layout.h"

namespace {

using eng::TouchShape;
using eng::Vec2;

const char* const kButtons[] = {"Fire1", "Aim",    "Jump",         "Crouch", "Run1",
                                "Run2",  "Reload", "ThrowGrenade", "Melee"};

struct Screen {
    const char* name;
    Vec2 pixels;
    float dpi;  // 0: the platform doesn't say
};

class TouchLayoutOn : public ::testing::TestWithParam<Screen> {};

// Every button big enough for a thumb, on screen, and clear of every other control.
TEST_P(TouchLayoutOn, ButtonsAreThumbSizedOnScreenAndApart) {
    eng::TouchScreen screen;
    eng::TouchLayout layout(screen);
    const Screen& s = GetParam();
    const float perMm = eng::TouchLayout::PixelsPerMm(s.dpi, 1.0f, s.pixels.y);
    layout.Arrange(s.pixels, perMm);

    // The stick goes in first, so in an overlap message control 0 is the stick and control n is
    // kButtons[n - 1].
    std::vector<TouchShape> shapes{TouchShape::Circle(layout.stick().center, layout.stick().radius)};
    for (const char* name : kButtons) {
        const eng::TouchButton* b = layout.Button(name);
        ASSERT_NE(b, nullptr) << name;
        // Radii are in pixels, so the diameter is divided by perMm to compare it in millimetres.
        // The small allowance absorbs float rounding.
        EXPECT_GE(2.0f * b->area.radius / perMm, eng::TouchLayout::kMinimumButtonMm - 1e-3f) << name;
        EXPECT_GE(b->area.center.x - b->area.radius, 0.0f) << name;
        EXPECT_GE(b->area.center.y - b->area.radius, 0.0f) << name;
        EXPECT_LE(b->area.center.x + b->area.radius, s.pixels.x) << name;
        EXPECT_LE(b->area.center.y + b->area.radius, s.pixels.y) << name;
        shapes.push_back(b->area);
    }
    // Starting j after i measures each pair once. Circles that just touch fail too, since the
    // distance must exceed the sum of the radii.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_GT(glm::distance(shapes[i].center, shapes[j].center), shapes[i].radius + shapes[j].radius)
                << "controls " << i << " and " << j << " overlap";
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchLayoutOn,
                         ::testing::Values(Screen{"Reference720pUnknownDensity", {1280, 720}, 0},
                                           Screen{"Phone1080pAt400Dpi", {2400, 1080}, 400},
                                           Screen{"SmallPhoneAt320Dpi", {1280, 720}, 320},
                                           Screen{"DesktopMonitor", {1920, 1080}, 96},
                                           Screen{"SmallWindowUnknownDensity", {640, 360}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchLayout, DensityComesFromTheDisplayElseAPhoneAtTheReferenceHeight) {
    EXPECT_FLOAT_EQ(eng::TouchLayout::PixelsPerMm(254, 2.0f, 1000), 20.0f) << "10 px/mm, two pixels a point";
    // With no density given, 720 pixels of height count as 400 dpi, or about 15.7 px/mm. The guess
    // grows with the height, so 1440 gives 800 dpi.
    EXPECT_FLOAT_EQ(eng::TouchLayout::PixelsPerMm(0, 1.0f, 720), 400 / 25.4f);
    EXPECT_FLOAT_EQ(eng::TouchLayout::PixelsPerMm(0, 1.0f, 1440), 800 / 25.4f);
}

TEST(TouchLayout, TheMouseReachesTheStickAndButtonsButNotTheLookPad) {
    eng::TouchScreen screen;
    eng::TouchLayout layout(screen);
    layout.Arrange({1280, 720}, 10);
    EXPECT_TRUE(layout.OnControl(layout.stick().center));
    EXPECT_TRUE(layout.OnControl(layout.Button("Jump")->area.center));
    EXPECT_FALSE(layout.OnControl({900, 600})) << "open look area";
}

}  // namespace
