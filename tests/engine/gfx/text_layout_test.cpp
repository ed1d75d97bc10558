/*
 * Checks text layout against a made-up monospaced face whose metrics let each expected position be
 * worked out by hand. The layout tests pass that face to LayOutText, then read the placed quads
 * directly or reduce them to their outer bounds with Measure. The final test stands apart and
 * covers UTF-8 decoding, including malformed bytes.
 */
#include <gtest/gtest.h>

#include "engine/gfx/text_layout.h"

namespace {

using eng::Rect;
using eng::TextAlignment;
using eng::Vec2;

// A monospaced face baked at 10 px: every character advances 10 and inks 8 x 8 on the baseline;
// ascent 8, descent -2, no gap, so lines are 10 apart.
eng::FontFace Mono() {
    eng::FontFace face;
    face.bakeSize = 10;
    face.ascent = 8;
    face.descent = -2;
    eng::Glyph g;
    g.quadMax = Vec2(8);
    g.advance = 10;
    // Each slot receives a copy of g before slot 0 is changed, so the space keeps its advance of
    // 10 and loses only its ink.
    face.glyphs.assign(95 + 96, g);
    face.glyphs[0].quadMax = Vec2(0);  // the space inks nothing
    return face;
}

struct Extent {
    // The bounds start inside out so that the first glyph replaces all four; with no glyphs they
    // stay inverted.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

Extent Measure(const std::vector<eng::PlacedGlyph>& glyphs) {
    Extent e;
    for (const auto& g : glyphs) {
        e.left = std::min(e.left, g.quad.min.x);
        e.right = std::max(e.right, g.quad.max().x);
        e.bottom = std::min(e.bottom, g.quad.min.y);
        e.top = std::max(e.top, g.quad.max().y);
    }
    return e;
}

TEST(TextLayout, WrapsBetweenWordsAtTheRightEdgeAndAtLineBreaks) {
    const eng::FontFace face = Mono();
    const Rect box{{0, 0}, {95, 100}};  // nine characters and a half
    const auto glyphs = eng::LayOutText(face, "one two three\nfour", 10, box, TextAlignment::UpperLeft);
    // Only the 3 + 3 + 5 + 4 letters yield glyphs; the two spaces and the line break yield none.
    ASSERT_EQ(glyphs.size(), 15u);
    std::vector<float> baselines;
    for (const auto& g : glyphs)
        if (baselines.empty() || baselines.back() != g.quad.min.y) baselines.push_back(g.quad.min.y);
    // The first baseline is the box top less the ascent, 100 - 8 = 92, and each further line sits
    // 10 lower.
    EXPECT_EQ(baselines, (std::vector<float>{92, 82, 72})) << "'one two', 'three', 'four'";
    EXPECT_EQ(glyphs[6].quad.min.x, 0.0f) << "'three' starts its own line";
}

TEST(TextLayout, AWordWiderThanTheBoxRunsOverRatherThanBreaking) {
    const auto glyphs =
        eng::LayOutText(Mono(), "ABCDEFGHIJ", 10, Rect{{0, 0}, {30, 20}}, TextAlignment::UpperLeft);
    ASSERT_EQ(glyphs.size(), 10u);
    EXPECT_EQ(glyphs.back().quad.min.y, glyphs.front().quad.min.y);
}

struct AlignCase {
    TextAlignment alignment;
    float left, bottom;  // of the inked block "AB" (18 x 10 at 10 px) in a 100 x 50 box at (0, 0)
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlign, PlacesTheBlockOnWholePixels) {
    const auto e = Measure(eng::LayOutText(Mono(), "AB", 10, Rect{{0, 0}, {100, 50}}, GetParam().alignment));
    EXPECT_EQ(e.left, GetParam().left);
    EXPECT_EQ(e.bottom, GetParam().bottom);
}

// Alignment goes by the advance width of 20, not the 18 of ink: centred, left is (100 - 20) / 2 =
// 40. The line is 10 high, so its centred bottom is at 20, and the baseline lies 2 above that, at
// 22.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlign,
                         ::testing::Values(AlignCase{TextAlignment::UpperLeft, 0, 42},
                                           AlignCase{TextAlignment::MiddleCenter, 40, 22},
                                           AlignCase{TextAlignment::LowerRight, 80, 2}),
                         [](const auto& info) {
                             return std::string(eng::EnumNames(
                                 info.param.alignment)[static_cast<int>(info.param.alignment)]);
                         });

TEST(TextLayout, ScalesFromTheBakeSize) {
    const auto e =
        Measure(eng::LayOutText(Mono(), "A", 25, Rect{{0, 0}, {100, 100}}, TextAlignment::UpperLeft));
    // The scale is 25 / 10 = 2.5, which turns 8 pixels of ink into 20.
    EXPECT_EQ(e.right - e.left, 20.0f);
    EXPECT_EQ(e.top, 100.0f);
}

TEST(Utf8, DecodesAndReplacesWhatIsMalformed) {
    EXPECT_EQ(eng::DecodeUtf8("Aé€😀"), (std::u32string{U'A', U'é', U'€', U'😀'}));
    EXPECT_EQ(eng::DecodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD})) << "cut short";
    // The byte that fails as a continuation is decoded again on its own, so the bracket survives
    // after the replacement character.
    EXPECT_EQ(eng::DecodeUtf8("\xC3(b"), (std::u32string{0xFFFD, U'(', U'b'})) << "bad continuation";
    EXPECT_EQ(eng::DecodeUtf8("\xFF"), (std::u32string{0xFFFD}));
}

}  // namespace
