/*
 * Paints the widgets of a test world and checks the colours and positions of the vertices that
 * come out. The fixture clears and refills one vertex list on each Paint, so a test changes a
 * widget or the pressed pointer, paints again and compares. Values needed from an earlier pass
 * must be copied before the next one.
 */
#include <gtest/gtest.h>

#include "engine/gfx/ui_widgets_painter.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Color;
using eng::Vec2;

struct WidgetPainting : test::UiFixture, ::testing::Test {
    std::vector<eng::UiVertex> out;
    const eng::UiSelectable* pressed = nullptr;

    static const eng::UiAtlas& Atlas() {
        static const eng::UiAtlas atlas;
        return atlas;
    }
    void Paint() {
        out.clear();
        eng::UiPainter painter(Atlas(), out);
        // Pressed state is matched by address, so a null pointer means that no widget is pressed.
        eng::PaintWidgets(world, painter, [this](const eng::UiSelectable& s) { return &s == pressed; });
    }
};

TEST_F(WidgetPainting, ButtonImagesShowPressedAndDisabledLooks) {
    eng::Button& button = PlaceButton("Play", {100, 100}, {200, 80});
    button.object().GetComponent<eng::Image>()->color = {0.2f, 0.6f, 1.0f, 1.0f};
    Paint();
    ASSERT_FALSE(out.empty());
    const Color normal = out[0].color;
    EXPECT_EQ(normal, Color(0.2f, 0.6f, 1.0f, 1.0f));

    pressed = &button;
    Paint();
    EXPECT_LT(out[0].color.b, normal.b) << "darker under the finger";
    EXPECT_EQ(out[0].color.a, 1.0f);

    pressed = nullptr;
    button.interactable = false;
    Paint();
    EXPECT_LT(out[0].color.a, 1.0f) << "faded while it can't be used";
}

TEST_F(WidgetPainting, SliderFillEndsAtItsValueUnderTheHandle) {
    eng::SceneObject& o = Place("Volume", {100, 100}, {400, 20});
    auto& slider = o.AddComponent<eng::Slider>();
    slider.SetValue(0.25f);
    Paint();
    // Track, then fill, then handle, each a sliced or plain quad.
    float fillRight = 0.0f;
    // Track and fill are nine-cell sprites of 54 vertices each, so the fill occupies indices 54 to
    // 107 and the handle everything after.
    for (size_t i = 54; i < 108; ++i) fillRight = std::max(fillRight, out[i].position.x);
    // The track starts at x = 100 and is 400 wide: 100 + 0.25 * 400 = 200.
    EXPECT_FLOAT_EQ(fillRight, 200.0f);
    Vec2 handleLow(1e9f), handleHigh(-1e9f);
    for (size_t i = 108; i < out.size(); ++i) {
        handleLow = glm::min(handleLow, out[i].position);
        handleHigh = glm::max(handleHigh, out[i].position);
    }
    EXPECT_FLOAT_EQ((handleLow.x + handleHigh.x) / 2.0f, 200.0f);
}

}  // namespace
