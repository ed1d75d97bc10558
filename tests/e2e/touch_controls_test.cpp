#include <gtest/gtest.h>

#include "engine/platform/touch_layout.h"
#include "tests/support/controls.h"

namespace {

using eng::TouchShape;
using eng::Vec2;

struct Screen {
    const char* name;
    Vec2 pixels;
    float dpi;  // 0: the platform doesn't say
};

class ShippedLayoutOn : public ::testing::TestWithParam<Screen> {};

// The game's layout: every button big enough for a thumb, on screen, and clear of every other
// control, on every screen shape it may meet.
TEST_P(ShippedLayoutOn, ButtonsAreThumbSizedOnScreenAndApart) {
    const eng::ControlSettings controls = test::GameControls();
    eng::TouchScreen screen;
    eng::TouchLayout layout(screen, controls.touch);
    const Screen& s = GetParam();
    const float perMm = eng::TouchLayout::PixelsPerMm(s.dpi, 1.0f, s.pixels.y);
    layout.Arrange(eng::Rect{Vec2(0.0f), s.pixels}, perMm);

    ASSERT_NE(layout.stick(), nullptr);
    std::vector<TouchShape> shapes{TouchShape::Circle(layout.stick()->center, layout.stick()->radius)};
    ASSERT_FALSE(controls.touch.buttons.empty());
    for (const eng::ControlSettings::Button& planned : controls.touch.buttons) {
        const eng::TouchButton* b = layout.Button(planned.button);
        ASSERT_NE(b, nullptr) << planned.button;
        EXPECT_GE(2.0f * b->area.radius / perMm, eng::TouchLayout::kMinimumButtonMm - 1e-3f)
            << planned.button;
        EXPECT_GE(b->area.center.x - b->area.radius, 0.0f) << planned.button;
        EXPECT_GE(b->area.center.y - b->area.radius, 0.0f) << planned.button;
        EXPECT_LE(b->area.center.x + b->area.radius, s.pixels.x) << planned.button;
        EXPECT_LE(b->area.center.y + b->area.radius, s.pixels.y) << planned.button;
        shapes.push_back(b->area);
    }
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_GT(glm::distance(shapes[i].center, shapes[j].center), shapes[i].radius + shapes[j].radius)
                << "controls " << i << " and " << j << " overlap";
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedLayoutOn,
                         ::testing::Values(Screen{"Reference720pUnknownDensity", {1280, 720}, 0},
                                           Screen{"Phone1080pAt400Dpi", {2400, 1080}, 400},
                                           Screen{"SmallPhoneAt320Dpi", {1280, 720}, 320},
                                           Screen{"DesktopMonitor", {1920, 1080}, 96},
                                           Screen{"SmallWindowUnknownDensity", {640, 360}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
