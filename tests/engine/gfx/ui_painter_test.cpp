/*
 * Checks the triangles that UiPainter appends to a vertex list, judging them by area, position and
 * count instead of rendered pixels. Each painter test gives its painter a fresh vector, while the
 * atlas that supplies the sprites is shared between them. The closing test builds atlases of its
 * own to see which font face is used when files are missing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/gfx/ui_painter.h"

namespace {

using eng::FillMethod;
using eng::Rect;
using eng::UiVertex;
using eng::Vec2;

// Baking the fonts takes a moment; one atlas serves every case.
const eng::UiAtlas& Atlas() {
    static const eng::UiAtlas atlas;
    return atlas;
}

// Adds up triangle areas from cross products. Taking the absolute value makes winding irrelevant,
// but it also means that overlapping triangles count twice, so a match with the expected area
// rules out double painting as well as gaps of the same size alone.
float Area(const std::vector<UiVertex>& v) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        area += std::fabs(a.x * b.y - a.y * b.x) / 2.0f;
    }
    return area;
}

struct FillCase {
    FillMethod method;
    float fill;
    float covered;  // fraction of the rectangle painted
};

class UiFill : public ::testing::TestWithParam<FillCase> {};

// GoogleTest wants unique names made of letters, digits and underscores, so the fraction is
// written in thousandths: a radial fill of 0.125 becomes "Radial360At125".
std::string NameOf(const ::testing::TestParamInfo<FillCase>& info) {
    return std::string(eng::EnumNames(info.param.method)[static_cast<int>(info.param.method)]) + "At" +
           std::to_string(static_cast<int>(info.param.fill * 1000));
}

TEST_P(UiFill, CoversItsShareOfTheImage) {
    std::vector<UiVertex> out;
    eng::UiPainter painter(Atlas(), out);
    const Rect rect{{100, 50}, {300, 120}};
    painter.FilledSprite(rect, "circle", eng::Color(1), GetParam().method, GetParam().fill);
    // The full rectangle is 36000 square pixels, so a fill of 0.3 should paint 10800.
    // FillMethod::None ignores the amount and paints everything.
    EXPECT_NEAR(Area(out), GetParam().covered * 300 * 120, 0.5f);
}

// A radial fill sweeps an angle, so its area only matches the amount at whole eighths.
INSTANTIATE_TEST_SUITE_P(Cases, UiFill,
                         ::testing::Values(FillCase{FillMethod::Horizontal, 0.0f, 0.0f},
                                           FillCase{FillMethod::Horizontal, 0.3f, 0.3f},
                                           FillCase{FillMethod::Vertical, 0.75f, 0.75f},
                                           FillCase{FillMethod::Radial360, 0.0f, 0.0f},
                                           FillCase{FillMethod::Radial360, 0.125f, 0.125f},
                                           FillCase{FillMethod::Radial360, 0.625f, 0.625f},
                                           FillCase{FillMethod::Radial360, 1.0f, 1.0f},
                                           FillCase{FillMethod::None, 0.2f, 1.0f}),
                         NameOf);

TEST(UiPainter, RadialFillSweepsClockwiseFromTwelveOClock) {
    for (float fill : {0.1f, 0.25f, 0.4f, 0.9f}) {
        std::vector<UiVertex> out;
        eng::UiPainter painter(Atlas(), out);
        painter.FilledSprite(Rect{{0, 0}, {100, 100}}, "square", eng::Color(1), FillMethod::Radial360, fill);
        ASSERT_FALSE(out.empty());
        // This relies on the last vertex emitted lying on the moving edge of the sweep.
        const Vec2 edge = out.back().position - Vec2(50);
        // Passing x before y measures the angle clockwise from straight up. At a fill of 0.25 the
        // edge points along +X, which gives 90 degrees.
        float degrees = glm::degrees(std::atan2(edge.x, edge.y));
        if (degrees < 0.0f) degrees += 360.0f;
        EXPECT_NEAR(degrees, fill * 360.0f, 0.01f) << fill;
    }
}

TEST(UiPainter, RoundedRectKeepsItsCornersSquareWhenStretched) {
    std::vector<UiVertex> out;
    eng::UiPainter painter(Atlas(), out);
    painter.Sprite(Rect{{0, 0}, {400, 100}}, "rounded_rect", eng::Color(1));
    // Nine cells, each of two triangles with three vertices.
    ASSERT_EQ(out.size(), 9u * 6u);
    // The first cell painted is the bottom-left corner: a quarter of the shorter side each way.
    Vec2 high(0.0f);
    for (int i = 0; i < 6; ++i) high = glm::max(high, out[i].position);
    EXPECT_EQ(high, Vec2(25, 25));
    EXPECT_NEAR(Area(out), 400 * 100, 0.5f);
}

TEST(UiPainter, AnUnknownSpriteIsASquareLoggedOnce) {
    std::vector<UiVertex> out;
    eng::UiPainter painter(Atlas(), out);
    eng::LogCapture log;
    painter.Sprite(Rect{{0, 0}, {10, 10}}, "medal_gold", eng::Color(1));
    painter.Sprite(Rect{{0, 0}, {10, 10}}, "medal_gold", eng::Color(1));
    painter.Sprite(Rect{{0, 0}, {10, 10}}, "", eng::Color(1));
    EXPECT_EQ(log.Count("no sprite named 'medal_gold'"), 1);
    EXPECT_EQ(log.Lines().size(), 1u) << "no sprite at all is the plain square, unremarked";
    // Each of the three calls still paints a quad of six vertices, so an unknown name does not
    // leave a gap.
    EXPECT_EQ(out.size(), 18u);
}

TEST(UiAtlas, MissingFontsAreOneLineEachAndBoldFallsBackToRegular) {
    {
        eng::LogCapture log;
        const eng::UiAtlas atlas(eng::FontFiles{"/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf"});
        EXPECT_EQ(atlas.Font(false), nullptr);
        EXPECT_EQ(atlas.Font(true), nullptr);
        // With no regular face there is nothing for bold to fall back to, and the missing bold
        // file adds no line of its own.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("font not found at /nonexistent/Regular.ttf"));
    }
    eng::LogCapture log;
    // The default regular font must be present on the machine for this half to run.
    const eng::UiAtlas atlas(eng::FontFiles{eng::FontFiles().regular, "/nonexistent/Bold.ttf"});
    ASSERT_NE(atlas.Font(false), nullptr);
    // Equal pointers show that bold shares the regular face itself, not a second copy.
    EXPECT_EQ(atlas.Font(true), atlas.Font(false));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("bold texts use the regular face"));
}

}  // namespace
